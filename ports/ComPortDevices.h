#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What Windows' device manager tells of the device behind a COM port, as SetupAPI hands it over
// (UTF-8). Only the port name is sure to be there: drivers fill in the rest as they please.
struct ComPortDevice {
    std::string port;         // "COM3", from the device's PortName
    std::string hardwareIds;  // a REG_MULTI_SZ: strings separated and ended by NULs
    std::string instanceId;   // "USB\VID_0403&PID_6001\A50285BI"
    std::string friendlyName; // "USB-SERIAL CH340 (COM3)"
    std::string manufacturer; // "wch.cn"
};

// A USB device's vendor and product ids.
struct UsbIds {
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;

    bool operator==(const UsbIds&) const = default;
};

// The ids that the first of the hardware ids naming both a vendor ("VID_" and four hex digits)
// and a product ("PID_" and four) gives, in any of the forms drivers write:
// "USB\VID_1A86&PID_7523&REV_0254", FTDI's own "FTDIBUS\COMPORT&VID_0403&PID_6001", a composite
// device's "USB\VID_0403&PID_6010&MI_01", in either case. {} when none does: a port of the
// machine itself ("ACPI\PNP0501"), a Bluetooth or virtual one.
UsbIds usbIdsOf(std::string_view hardwareIds);

// The serial number that a USB device's instance id carries: "A50285BI" of
// "USB\VID_0403&PID_6001\A50285BI", or of FTDI's "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000" the
// third field as the driver wrote it. Empty when Windows made the last part up because the
// device has no serial number ("USB\VID_1A86&PID_7523\5&2A7B3A4C&0&2"), or for other buses.
std::string usbSerialNumberOf(std::string_view instanceId);

// The friendly name without the port that Windows appends to it: "USB-SERIAL CH340" of
// "USB-SERIAL CH340 (COM3)" for COM3; any other name as it is.
std::string productNameOf(std::string_view friendlyName, std::string_view port);

// One COM port to offer: its name and what is known of its device.
struct ComPortFacts {
    std::string port;
    UsbIds usb; // {} when not a USB device
    std::string maker;
    std::string product;
    std::string serialNumber;
    // A USB device's instance id, which tells this adapter from any other of its kind: Windows
    // keeps it, and the COM number with it, for the same adapter in the same socket. Empty
    // when not a USB device.
    std::string instance;

    bool isUsb() const { return usb != UsbIds{}; }
    bool operator==(const ComPortFacts&) const = default;
};

// The ports the system lists (the registry's SERIALCOMM names, which serial drivers enter) with
// what the devices tell of those they own, and the COM ports of devices that the list lacks, in
// natural order, each once. A device whose port is no COM port (LPT1, none) adds nothing.
std::vector<ComPortFacts> describeComPorts(const std::vector<std::string>& listed,
                                           const std::vector<ComPortDevice>& devices);
