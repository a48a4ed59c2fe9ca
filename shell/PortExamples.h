#pragma once

#include <QString>

namespace shell {

// How the platform names serial ports, for the texts that give an example of one.
enum class PortNaming { Posix, Windows };

#ifdef Q_OS_WIN
inline constexpr PortNaming ThisPlatform = PortNaming::Windows;
#else
inline constexpr PortNaming ThisPlatform = PortNaming::Posix;
#endif

// Two names under which the port list shows a USB-serial cable: "ttyUSB0 ou ttyACM0", on
// Windows "COM3 ou COM4".
QString cablePortExamples(PortNaming naming = ThisPlatform);

} // namespace shell
