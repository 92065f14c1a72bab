/*
 * Drives one serial device through a POSIX file descriptor for TMSComm, and turns each failure
 * into a Comm_Error whose text is one of the header's kind strings followed by details in
 * parentheses. Set_PortOpen maps the COM number to a device path, opens it non-blocking, takes an
 * exclusive flock and sets the line. Only then does it store fd_ and device_, so a failure part
 * way closes the descriptor and leaves the object closed. Input and Output work on fd_ under
 * mutex_. When the line errors or hangs up they call Lose_Locked, which closes the descriptor
 * before throwing, so later calls report the port as not open.
 */
#include "platform/serial/serial_port.h"

#include "platform/text/cp1251.h"
#include "platform/serial/serial_port_list.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bounds a whole Output call, not each write: the deadline is set once before the first write, so
// time spent waiting on one chunk is gone for the rest.
constexpr auto Write_Room_Wait = std::chrono::seconds(2);

[[noreturn]] void fail(const char* kind, const QString& detail)
{
    // The message reads as kind (detail), for example "Port already open (COM3: /dev/ttyS2)", so
    // the kind text can be found in what().
    throw Comm_Error(std::string(kind) + " (" + detail.toStdString() + ")");
}

QString system_error(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// 4800 baud, 8 data bits, no parity, one stop bit, no flow control, raw.
// VMIN 1 with a non-blocking descriptor: an empty read says EAGAIN, so a read
// of 0 bytes can only mean the line was hung up.
bool set_line(int fd)
{
    termios line{};
    if (tcgetattr(fd, &line) != 0)
        return false;
    cfmakeraw(&line);
    // Clears the size, parity, two-stop-bit and hardware flow-control bits so that only the flags
    // set next define the frame.
    line.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL makes the port ignore the modem-control lines, and CREAD enables the receiver.
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    cfsetispeed(&line, B4800);
    cfsetospeed(&line, B4800);
    return tcsetattr(fd, TCSANOW, &line) == 0;
}

} // namespace

TMSComm::~TMSComm()
{
    std::lock_guard lock(mutex_);
    Close_Locked();
}

int TMSComm::CommPort() const
{
    std::lock_guard lock(mutex_);
    return port_;
}

void TMSComm::Set_CommPort(int port)
{
    std::lock_guard lock(mutex_);
    // The number can change only while closed, because device_ and the lock on the open device
    // belong to the old number.
    if (fd_ >= 0)
        fail(Comm_Port_Already_Open, Port_Name_Locked());
    port_ = port;
}

bool TMSComm::PortOpen() const
{
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

void TMSComm::Set_PortOpen(bool open)
{
    std::lock_guard lock(mutex_);
    if (!open) {
        Close_Locked();
        return;
    }
    if (fd_ >= 0)
        fail(Comm_Port_Already_Open, Port_Name_Locked());

    const QString device = serial_port_device(port_);
    const QString name = "COM" + QString::number(port_);
    if (device.isEmpty())
        fail(Comm_Invalid_Port, name);
    // O_NONBLOCK makes every later read and write return at once instead of waiting, and O_NOCTTY
    // keeps the port from becoming the process's controlling terminal.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // EBUSY is reported as the port being already open, and every other errno as an invalid
        // port, with the system's text appended.
        fail(error == EBUSY ? Comm_Port_Already_Open : Comm_Invalid_Port,
             name + ": " + device + ": " + system_error(error));
    }
    // Another program or another control of ours holds the port.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fail(Comm_Port_Already_Open, name + ": " + device);
    }
    // Every failure after the open closes fd itself before throwing, because fd_ is not set yet
    // and nothing else would close it.
    if (!set_line(fd)) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        fail(Comm_Invalid_Port, name + ": " + device + ": " + system_error(error));
    }
    // TIOCEXCL makes further opens of this terminal fail even for programs that never call flock;
    // its result is ignored.
    ioctl(fd, TIOCEXCL);
    // A pseudo-terminal has no modem lines; that is no reason to fail.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &lines);
    // Discards whatever was queued in either direction before the port counts as open, so the
    // first Input returns only bytes that arrive afterwards.
    tcflush(fd, TCIOFLUSH);
    // fd_ and device_ are set last, so PortOpen stays false through every failure above.
    fd_ = fd;
    device_ = device;
}

int TMSComm::InputLen() const
{
    std::lock_guard lock(mutex_);
    return input_len_;
}

void TMSComm::Set_InputLen(int length)
{
    std::lock_guard lock(mutex_);
    // A negative length becomes 0, which means read everything available.
    input_len_ = std::max(length, 0);
}

QString TMSComm::Input()
{
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        fail(Comm_Port_Not_Open, Port_Name_Locked());

    pollfd state{fd_, POLLIN, 0};
    // A zero timeout only samples the state; a hang-up that still has data waiting (POLLIN set)
    // does not stop here.
    if (poll(&state, 1, 0) > 0) {
        const bool hung_up = (state.revents & POLLHUP) && !(state.revents & POLLIN);
        if ((state.revents & (POLLERR | POLLNVAL)) || hung_up)
            Lose_Locked("the line was hung up");
    }

    QByteArray bytes;
    char buffer[512];
    // With InputLen 0 the loop reads until the descriptor would block; with InputLen 10 and 4
    // bytes already taken, the next read asks for at most 6.
    while (input_len_ == 0 || bytes.size() < input_len_) {
        size_t wanted = sizeof buffer;
        if (input_len_ > 0)
            wanted = std::min(wanted, size_t(input_len_ - bytes.size()));
        const ssize_t n = ::read(fd_, buffer, wanted);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more has arrived: the read ends with what was collected, which may be empty.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // With VMIN 1 on a non-blocking descriptor a read of 0 means a hang-up; any other errno
        // also counts as losing the port.
        Lose_Locked(n == 0 ? QString("the line was hung up") : system_error(errno));
    }
    return from_cp1251(bytes);
}

void TMSComm::Output(const QString& text)
{
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        fail(Comm_Port_Not_Open, Port_Name_Locked());

    const QByteArray bytes = to_cp1251(text);
    const auto deadline = std::chrono::steady_clock::now() + Write_Room_Wait;
    qsizetype sent = 0;
    // write may take only part of the buffer, so sent keeps the offset; for example, 300 bytes
    // taken as 256 and then 44 need two passes.
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // When the output queue is full, poll waits for room for what remains of the deadline; an
        // error or hang-up event loses the port, and otherwise the write is tried again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Once the deadline has passed, the text may be partly sent and the port stays open.
            if (left.count() <= 0)
                fail(Comm_Write_Timeout, Port_Name_Locked());
            pollfd room{fd_, POLLOUT, 0};
            if (poll(&room, 1, int(left.count())) > 0 && (room.revents & (POLLERR | POLLHUP | POLLNVAL)))
                Lose_Locked("the line was hung up");
            continue;
        }
        Lose_Locked(system_error(errno));
    }
}

void TMSComm::Close_Locked()
{
    if (fd_ < 0)
        return;
    // Lifts the TIOCEXCL exclusivity before the descriptor is closed.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    device_.clear();
}

void TMSComm::Lose_Locked(const QString& reason)
{
    // The name is taken before device_ is cleared, so the message still shows the device path.
    const QString name = Port_Name_Locked();
    ::close(fd_);
    fd_ = -1;
    device_.clear();
    fail(Comm_Port_Lost, name + ": " + reason);
}

QString TMSComm::Port_Name_Locked() const
{
    const QString name = "COM" + QString::number(port_);
    // For example, "COM101: /dev/ttyUSB0" while open and "COM101" while closed.
    return device_.isEmpty() ? name : name + ": " + device_;
}
