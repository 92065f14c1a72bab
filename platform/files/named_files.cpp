/*
 * Looks at a name through an O_PATH descriptor and its stat, then reopens that very file through
 * its /proc/self/fd path, so a name changed in between cannot swap the file. It also checks that a
 * name still leads to an open file, and takes a flock by trying without blocking every Lock_Retry
 * until Lock_Wait runs out.
 */
#include "platform/files/named_files.h"

#include <cerrno>
#include <sys/file.h>

#include <thread>

namespace {

// How often a held lock is tried again: a lock held for a moment costs little.
constexpr std::chrono::milliseconds Lock_Retry{10};

} // namespace

Looked_At look_at(int folder, const char* name, int flags)
{
    Looked_At looked;
    Unique_Fd handle(::openat(folder, name, O_PATH | Named_File_Flags | flags));
    // A failed fstat counts as nothing found, with errno from whichever call failed.
    if (!handle.valid() || ::fstat(handle.get(), &looked.info) != 0)
        looked.error = errno;
    else
        looked.handle = std::move(handle);
    return looked;
}

QByteArray descriptor_path(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

Unique_Fd open_looked_at(const Looked_At& file, int flags)
{
    if (!file.regular())
        return Unique_Fd();
    // The /proc path follows the descriptor to its inode, not the name.
    return Unique_Fd(::open(descriptor_path(file.handle.get()).constData(), flags | Named_File_Flags));
}

bool still_named(int fd, const QByteArray& name)
{
    struct stat named {};
    struct stat opened {};
    return ::stat(name.constData(), &named) == 0 && ::fstat(fd, &opened) == 0 && same_file(named, opened);
}

bool lock_within_wait(int fd, int operation)
{
    const auto deadline = std::chrono::steady_clock::now() + Lock_Wait;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        // An interrupted try is retried at once, without a sleep.
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Lock_Retry);
    }
    return true;
}
