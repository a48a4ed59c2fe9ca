#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

// The COM ports that Windows lists under HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM,
// where each driver enters its ports as it starts them, in natural order ("COM2" before
// "COM10"), each once. Empty when the key is missing.
std::vector<std::string> serialCommPorts();

// The same read from any key laid out like that one: the data of its string values, in UTF-8.
// The value names, driver paths such as \Device\Serial0, are left out.
std::vector<std::string> portsListedUnder(HKEY root, const wchar_t* subkey);
