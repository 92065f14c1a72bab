#pragma once
// An open file descriptor that is closed when it goes out of scope, and what
// every open of a named file shares: its flags and its lock.
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

class Unique_Fd {
public:
    explicit Unique_Fd(int fd = -1) : fd_(fd) {}
    ~Unique_Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Unique_Fd(Unique_Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Unique_Fd& operator=(Unique_Fd&& other) noexcept
    {
        Unique_Fd old(std::exchange(fd_, std::exchange(other.fd_, -1)));
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void release() { fd_ = -1; }
    // Closes now; false when the close reports an error (a late write error on
    // some file systems).
    bool close()
    {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Flags for every open of a named file: a name that leads to a terminal must
// never make it the program's controlling terminal.
inline constexpr int Named_File_Flags = O_CLOEXEC | O_NOCTTY;

// Waits until this open file holds the exclusive lock on its file.
inline void lock_exclusively(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}
