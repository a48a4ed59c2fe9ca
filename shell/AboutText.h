#pragma once

#include <QString>

namespace shell {

// Where the licences of the libraries the program runs with are: on Windows the bundle carries
// them in licences/ beside zelvo.exe; on Linux each comes with its Debian package.
enum class NoticesPlace { DebianPackages, BesideProgram };

#ifdef Q_OS_WIN
inline constexpr NoticesPlace ThisPlatformNotices = NoticesPlace::BesideProgram;
#else
inline constexpr NoticesPlace ThisPlatformNotices = NoticesPlace::DebianPackages;
#endif

// Ajuda → Sobre: the program, its version and licence, and where the other licences are;
// programFolder is the one the program runs from, in Qt's form ("C:/Program Files/…").
QString aboutText(NoticesPlace place, const QString& programFolder);
// The same for this platform and this program.
QString aboutText();

} // namespace shell
