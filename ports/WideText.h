#pragma once

#include <string>

// Windows' UTF-16 text as UTF-8.
std::string toUtf8(const std::wstring& text);
