// Writes one file the way the program writes its files, so that a test can
// kill the write part-way, hold it at a known step, limit the size of the
// files it may write or take away what a file system or a user lacks. A
// process of its own: a fork of a test program that runs a QApplication may
// deadlock in the child.
//
//   zuna_file_writer [OPTION...] new|new-named|replace PATH SIZE [FILE_SIZE_LIMIT]
//
// Writes SIZE bytes of one letter ('n' unless told). New files are written
// read-only, as saved results are. Prints "writing" once it is about to write,
// and exits 0 when the write succeeded, 1 when it failed, 2 on a usage error.
// Options:
//   --fill=C               writes the letter C
//   --hold                 at the first sync of a file, prints "held" and waits
//                          for a line on standard input
//   --hold-after-create    the same once the first file is created
//   --hold-at-rename       the same at the first rename that may replace
//   --fail-sync            the kernel refuses to sync a file, as after an
//                          input/output error
//   --like-fuse            the file system refuses what FAT through FUSE
//                          refuses: unnamed files, a rename that refuses to
//                          replace, hard links, reserving room
//   --like-nfs             an exclusive lock needs a file opened for writing
//                          and a shared one a file opened for reading, as
//                          over NFS
//   --umask=OOO            makes files under this umask (022 unless told)
//   --without-privileges   gives up every capability first (when run as root)
//
//   zuna_file_writer read|append PATH
//
// Reads the file, or opens it for appending, as a session leader without a
// controlling terminal; exits 0 when the file did not become its terminal.
#include "file_privileges.h"
#include "file_size_limit.h"
#include "platform/files/file_io.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool Hold = false;
bool Hold_After_Create = false;
bool Hold_At_Rename = false;
bool Fail_Sync = false;
bool Like_Fuse = false;
bool Like_Nfs = false;

void hold()
{
    std::puts("held");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        std::_Exit(3);
}

int open_without_taking_a_terminal(const char* way, const QString& path)
{
    if (::setsid() < 0)
        return 2;
    if (std::strcmp(way, "read") == 0)
        read_file(path);
    else if (std::FILE* file = open_for_append(path))
        std::fclose(file);
    const int terminal = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
    return terminal < 0 ? 0 : 1;
}

int refused(int error)
{
    errno = error;
    return -1;
}

} // namespace

// The program's own definitions of these system calls take the place of the C
// library's for the writer, so the file system and the moment of the sync can
// be chosen; each passes straight to the kernel otherwise.
extern "C" {

int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const int mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, int) : 0;
    va_end(rest);
    if (Like_Fuse && (flags & O_TMPFILE) == O_TMPFILE)
        return refused(EOPNOTSUPP);
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
    if (Hold_After_Create && fd >= 0 && (flags & O_CREAT)) {
        Hold_After_Create = false;
        hold();
    }
    return fd;
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (Like_Fuse)
        return refused(EOPNOTSUPP);
    return int(::syscall(SYS_fallocate, fd, mode, offset, length));
}

int flock(int fd, int operation) noexcept
{
    const int access = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    if (Like_Nfs && (operation & LOCK_EX) && access == O_RDONLY)
        return refused(EBADF);
    if (Like_Nfs && (operation & LOCK_SH) && access == O_WRONLY)
        return refused(EBADF);
    return int(::syscall(SYS_flock, fd, operation));
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) noexcept
{
    if (Like_Fuse && flags != 0)
        return refused(EINVAL);
    return int(::syscall(SYS_renameat2, from_dir, from, to_dir, to, flags));
}

int rename(const char* from, const char* to) noexcept
{
    if (Hold_At_Rename) {
        Hold_At_Rename = false;
        hold();
    }
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept
{
    if (Like_Fuse)
        return refused(EPERM);
    return int(::syscall(SYS_linkat, from_dir, from, to_dir, to, flags));
}

int link(const char* from, const char* to) noexcept
{
    return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int fsync(int fd)
{
    struct stat info {};
    ::fstat(fd, &info);
    if (Hold && S_ISREG(info.st_mode)) {
        Hold = false;
        hold();
    }
    if (Fail_Sync && S_ISREG(info.st_mode))
        return refused(EIO);
    return int(::syscall(SYS_fsync, fd));
}

} // extern "C"

int main(int argc, char** argv)
{
    // A desktop session's usual umask, whatever the test's, so that a file
    // made wider than it should be shows it.
    ::umask(022);
    if (argc == 3 && (std::strcmp(argv[1], "read") == 0 || std::strcmp(argv[1], "append") == 0))
        return open_without_taking_a_terminal(argv[1], QString::fromLocal8Bit(argv[2]));
    char fill = 'n';
    int next = 1;
    for (; next < argc && std::strncmp(argv[next], "--", 2) == 0; ++next) {
        if (std::strcmp(argv[next], "--hold") == 0)
            Hold = true;
        else if (std::strcmp(argv[next], "--hold-after-create") == 0)
            Hold_After_Create = true;
        else if (std::strcmp(argv[next], "--hold-at-rename") == 0)
            Hold_At_Rename = true;
        else if (std::strcmp(argv[next], "--fail-sync") == 0)
            Fail_Sync = true;
        else if (std::strncmp(argv[next], "--umask=", 8) == 0)
            ::umask(mode_t(std::strtoul(argv[next] + 8, nullptr, 8)));
        else if (std::strcmp(argv[next], "--like-fuse") == 0)
            Like_Fuse = true;
        else if (std::strcmp(argv[next], "--like-nfs") == 0)
            Like_Nfs = true;
        else if (std::strcmp(argv[next], "--without-privileges") == 0) {
            if (!give_up_privileges())
                return 2;
        } else if (std::strncmp(argv[next], "--fill=", 7) == 0 && argv[next][7])
            fill = argv[next][7];
        else
            return 2;
    }
    if (argc - next != 3 && argc - next != 4)
        return 2;
    const char* way = argv[next];
    const QString path = QString::fromLocal8Bit(argv[next + 1]);
    const QByteArray bytes(std::atoll(argv[next + 2]), fill);
    std::unique_ptr<File_Size_Limit> limit;
    if (argc - next == 4)
        limit = std::make_unique<File_Size_Limit>(rlim_t(std::atoll(argv[next + 3])));

    std::puts("writing");
    std::fflush(stdout);
    bool written = false;
    if (std::strcmp(way, "new") == 0)
        written = write_new_file(path, bytes, New_File_Access::Read_Only);
    else if (std::strcmp(way, "new-named") == 0)
        written = write_new_file_named(path, bytes, New_File_Access::Read_Only);
    else if (std::strcmp(way, "replace") == 0)
        written = replace_file(path, bytes);
    else
        return 2;
    return written ? 0 : 1;
}
