# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, posix thread model (std::thread
# and std::mutex need it). Test programs run under Wine, found where Debian's wine64 puts it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Beside any root given on the command line, such as a Qt built for Windows.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ and thread runtimes linked in: the programs start without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZELVO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(ZELVO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELVO_WINE})
endif()
