// The serial port on Windows: the communications API on a handle opened for synchronous I/O.
// The driver itself keeps the time-outs: CommTimeouts has the meaning of COMMTIMEOUTS.

#include "SerialPort.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// What drivers report once the adapter was unplugged or the line is gone for good; Wine
// reports 1 for a mapped device that no longer exists and 21 for a hung-up pseudo-terminal.
constexpr std::array<DWORD, 10> DeviceGoneErrors{
    ERROR_INVALID_FUNCTION, ERROR_ACCESS_DENIED, ERROR_INVALID_HANDLE,
    ERROR_BAD_UNIT,         ERROR_NOT_READY,     ERROR_BAD_COMMAND,
    ERROR_GEN_FAILURE,      ERROR_DEV_NOT_EXIST, ERROR_DEVICE_NOT_CONNECTED,
    ERROR_DEVICE_REMOVED,
};

constexpr std::size_t LongestPortName = 64;

// "COM5" names \\.\COM5, the only form that also reaches COM10 and up; a name already in that
// form is taken as it is. A name that could reach a file, a folder, a volume or a pipe (a
// separator or a drive colon), or that carries a NUL the API would cut it short at, is
// refused.
bool devicePath(std::string_view name, std::wstring& path)
{
    constexpr std::string_view DevicePrefix = "\\\\.\\";
    const std::string_view bare =
        name.starts_with(DevicePrefix) ? name.substr(DevicePrefix.size()) : name;
    constexpr std::string_view Forbidden("\\/:\0", 4);
    if (bare.empty() || bare.size() > LongestPortName ||
        bare.find_first_of(Forbidden) != std::string_view::npos)
        return false;
    const int length = static_cast<int>(bare.size());
    const int wide =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bare.data(), length, nullptr, 0);
    if (wide <= 0)
        return false;
    path.assign(L"\\\\.\\");
    path.resize(4 + static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bare.data(), length, path.data() + 4, wide);
    return true;
}

// 19200 8N1, binary, as a three-wire line, whatever the last program left: no flow control of
// either kind (an unwired CTS would stall every write, XON/XOFF would eat 0x11 and 0x13),
// DTR and RTS up for adapters that power the device's side from them, and every byte as it
// came: none replaced or dropped, no I/O stopped by a line error.
DCB threeWireLine(DCB line)
{
    line.BaudRate = CBR_19200;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fTXContinueOnXoff = TRUE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    return line;
}

COMMTIMEOUTS toComm(const CommTimeouts& t)
{
    return {t.readInterval, t.readTotalMultiplier, t.readTotalConstant, t.writeTotalMultiplier,
            t.writeTotalConstant};
}

CommTimeouts fromComm(const COMMTIMEOUTS& t)
{
    return {t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
            t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
}

OpenOutcome refused(DWORD error)
{
    OpenOutcome outcome = OpenOutcome::failed(OpenOutcome::Cause::Refused);
    outcome.systemError = static_cast<int>(error);
    return outcome;
}

// The system says no more than this; it names no holder.
OpenOutcome openError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
        return OpenOutcome::failed(OpenOutcome::Cause::NoSuchPort);
    case ERROR_ACCESS_DENIED: // the port is open elsewhere: share mode 0 on both sides
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return OpenOutcome::failed(OpenOutcome::Cause::Busy);
    default:
        return refused(error);
    }
}

class Win32SerialPort final : public SerialPort {
public:
    ~Win32SerialPort() override { close(); }

    OpenOutcome open(std::string_view name) override
    {
        using Cause = OpenOutcome::Cause;
        if (isOpen())
            return refused(ERROR_BUSY);
        std::wstring path;
        if (!devicePath(name, path))
            return OpenOutcome::failed(name.empty() ? Cause::NoSuchPort : Cause::NotSerial);
        // Share mode 0: no other program opens the port while we hold it.
        const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return openError(GetLastError());
        // NUL and the console are character devices too, but keep no line state.
        DCB saved{};
        saved.DCBlength = sizeof saved;
        COMMTIMEOUTS savedTimeouts{};
        const bool serial = GetFileType(handle) == FILE_TYPE_CHAR && GetCommState(handle, &saved) &&
                            GetCommTimeouts(handle, &savedTimeouts);
        DCB line = threeWireLine(saved);
        if (!serial || !SetCommState(handle, &line)) {
            CloseHandle(handle);
            return OpenOutcome::failed(Cause::NotSerial);
        }
        handle_ = handle;
        savedLine_ = saved;
        savedTimeouts_ = savedTimeouts;
        gone_ = false;
        return {};
    }

    void close() override
    {
        if (!isOpen())
            return;
        if (!gone_) {
            SetCommState(handle_, &savedLine_);
            SetCommTimeouts(handle_, &savedTimeouts_);
        }
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

    bool isOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

    // The driver's own figures while open, so what the caller saves is what the port had.
    CommTimeouts timeouts() const override
    {
        COMMTIMEOUTS current{};
        if (usable() && GetCommTimeouts(handle_, &current))
            return fromComm(current);
        return {};
    }

    void setTimeouts(const CommTimeouts& timeouts) override
    {
        COMMTIMEOUTS wanted = toComm(timeouts);
        if (usable() && !SetCommTimeouts(handle_, &wanted))
            noteError();
    }

    std::size_t write(const std::uint8_t* bytes, std::size_t length) override
    {
        DWORD written = 0;
        if (usable() && !WriteFile(handle_, bytes, chunk(length), &written, nullptr))
            noteError();
        return written;
    }

    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override
    {
        DWORD got = 0;
        if (usable() && !ReadFile(handle_, bytes, chunk(capacity), &got, nullptr))
            noteError();
        return got;
    }

    void purge(Purge what) override
    {
        // Transmit: the bytes not yet sent go too, or a timed-out write's rest would run into
        // the next request.
        const DWORD flags =
            what == Purge::TransmitAbort ? PURGE_TXABORT | PURGE_TXCLEAR : PURGE_RXABORT;
        if (usable() && !PurgeComm(handle_, flags))
            noteError();
    }

    void flushInput() override
    {
        if (usable() && !PurgeComm(handle_, PURGE_RXCLEAR))
            noteError();
    }

    bool deviceGone() const override { return gone_; }

private:
    bool usable() const { return isOpen() && !gone_; }

    static DWORD chunk(std::size_t length)
    {
        return static_cast<DWORD>(std::min<std::size_t>(length, MAXDWORD));
    }

    void noteError()
    {
        const DWORD error = GetLastError();
        if (std::find(DeviceGoneErrors.begin(), DeviceGoneErrors.end(), error) !=
            DeviceGoneErrors.end())
            gone_ = true;
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DCB savedLine_{};
    COMMTIMEOUTS savedTimeouts_{};
    bool gone_ = false;
};

} // namespace

std::unique_ptr<SerialPort> makeSystemSerialPort()
{
    return std::make_unique<Win32SerialPort>();
}
