#include "SetupApiPorts.h"

#include "WideText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <setupapi.h>

namespace {

// GUID_DEVCLASS_PORTS, spelt out so that no initguid.h is needed to define it.
constexpr GUID PortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// Drivers write what they like: anything longer is no name nor id of ours.
constexpr DWORD MostBytes = 64 * 1024;

// Text a driver stored, as UTF-8: a string's terminators dropped, a list's separators kept.
std::string fromStored(std::wstring data)
{
    while (!data.empty() && data.back() == L'\0')
        data.pop_back();
    return toUtf8(data);
}

// One of the device's registry properties, if a string or a list of strings.
std::string property(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD which)
{
    DWORD type = 0;
    DWORD bytes = 0;
    SetupDiGetDeviceRegistryPropertyW(devices, &device, which, &type, nullptr, 0, &bytes);
    if (bytes == 0 || bytes > MostBytes || (type != REG_SZ && type != REG_MULTI_SZ))
        return {};
    std::wstring data((bytes + sizeof(wchar_t) - 1) / sizeof(wchar_t), L'\0');
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, which, &type,
                                           reinterpret_cast<BYTE*>(data.data()), bytes, nullptr))
        return {};
    return fromStored(std::move(data));
}

std::string instanceId(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    DWORD length = 0;
    SetupDiGetDeviceInstanceIdW(devices, &device, nullptr, 0, &length);
    if (length == 0 || length > MostBytes)
        return {};
    std::wstring id(length, L'\0');
    if (!SetupDiGetDeviceInstanceIdW(devices, &device, id.data(), length, nullptr))
        return {};
    return fromStored(std::move(id));
}

// The port name ("COM3") that the device's own registry key holds.
std::string portName(HDEVINFO devices, SP_DEVINFO_DATA& device)
{
    const HKEY key =
        SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    std::string name;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, L"PortName", nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        type == REG_SZ && bytes > 0 && bytes <= MostBytes) {
        std::wstring data((bytes + sizeof(wchar_t) - 1) / sizeof(wchar_t), L'\0');
        if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                             &bytes) == ERROR_SUCCESS)
            name = fromStored(data.substr(0, data.find(L'\0')));
    }
    RegCloseKey(key);
    return name;
}

} // namespace

std::vector<ComPortDevice> setupApiPortDevices()
{
    const HDEVINFO devices = SetupDiGetClassDevsW(&PortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return {};
    std::vector<ComPortDevice> found;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
        found.push_back({.port = portName(devices, device),
                         .hardwareIds = property(devices, device, SPDRP_HARDWAREID),
                         .instanceId = instanceId(devices, device),
                         .friendlyName = property(devices, device, SPDRP_FRIENDLYNAME),
                         .manufacturer = property(devices, device, SPDRP_MFG)});
    }
    SetupDiDestroyDeviceInfoList(devices);
    return found;
}
