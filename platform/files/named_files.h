#pragma once
// Opening files by their names: the flags every open shares, opening the very
// file a name was seen to lead to, and a wait for a file's lock that ends.
#include "platform/files/unique_fd.h"

#include <QByteArray>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>

// Flags for every open of a named file: a name that leads to a terminal must
// never make it the program's controlling terminal.
inline constexpr int Named_File_Flags = O_CLOEXEC | O_NOCTTY;

// What a name leads to, held open only to be looked at (O_PATH): no device
// or FIFO is opened so, and opening it afterwards reaches this very file,
// whatever the name leads to by then.
struct Looked_At {
    Unique_Fd handle;
    struct stat info {};
    int error = 0;  // errno when nothing could be looked at; ENOENT: nothing there

    bool found() const { return handle.valid(); }
    bool regular() const { return found() && S_ISREG(info.st_mode); }
};

// Looks at `name` in the folder `folder` (a descriptor, or AT_FDCWD); `flags`
// may add O_NOFOLLOW.
Looked_At look_at(int folder, const char* name, int flags = 0);

// A path (through /proc) that leads to the open file itself.
QByteArray descriptor_path(int fd);

// Opens the file looked at, and only when it is a regular file, with these
// access flags (O_RDONLY, O_WRONLY, O_RDWR, O_APPEND).
Unique_Fd open_looked_at(const Looked_At& file, int flags);

// The two descriptions are of one file.
inline bool same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The name still leads to the open file: no other writer renamed its own
// file over it, nor removed it.
bool still_named(int fd, const QByteArray& name);

// How long a save or a read waits for a lock that another holds on its file
// before it gives up: a backup tool or a stuck program may hold it for ever,
// and the window's thread must not wait with it.
inline constexpr std::chrono::milliseconds Lock_Wait{2000};

// Takes the lock (LOCK_EX or LOCK_SH) on the open file; false when another
// holds it all through Lock_Wait. A file system that keeps no locks leaves
// the file unlocked, as there no lock ever kept two programs apart.
bool lock_within_wait(int fd, int operation);
