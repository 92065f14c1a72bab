#include "platform/file_io.h"

#include "platform/owned_temporary.h"
#include "platform/path_parts.h"
#include "platform/unique_fd.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

bool write_all(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Every byte written and on disk.
bool write_and_sync(int fd, const QByteArray& bytes)
{
    return write_all(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
}

// The file a link leads to, so that a linked file is replaced where it lies;
// the path itself when it is no link or the link leads nowhere.
QByteArray replaced_name(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

// A new name or a rename is only durable once the folder's entry is written;
// a folder that cannot be synced (some file systems refuse) leaves it done.
void sync_folder_of(const QByteArray& path)
{
    const Unique_Fd dir(::open(folder_of(path).constData(), O_RDONLY | O_DIRECTORY | Named_File_Flags));
    if (dir.valid())
        ::fsync(dir.get());
}

// What the name is, learnt without opening it, so that a name leading to a
// device never opens it: a serial port would raise its control lines.
// Nothing there (or a link that leads nowhere) gives ENOENT.
int stat_of(const QByteArray& name, struct stat& info)
{
    return ::stat(name.constData(), &info) == 0 ? 0 : errno;
}

// A read-only file loses every write permission; a file system without
// permission bits keeps the file as it makes it.
void give_access(int fd, New_File_Access access)
{
    struct stat made {};
    if (access == New_File_Access::Read_Only && ::fstat(fd, &made) == 0)
        ::fchmod(fd, made.st_mode & 0555);
}

// Gives the file at `temporary` the name `name` only when nothing has that
// name. A file system without a rename that refuses to replace may still make
// hard links, which never replace either. One that makes neither (FAT through
// FUSE) gets the name reserved first and the file renamed over the
// reservation: a crash then leaves at most an empty file at the name.
bool give_free_name(const QByteArray& temporary, const QByteArray& name)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::link(temporary.constData(), name.constData()) == 0) {
        ::unlink(temporary.constData());
        return true;
    }
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    Unique_Fd reservation(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | Named_File_Flags, 0666));
    if (!reservation.valid())
        return false;
    reservation.close();
    if (::rename(temporary.constData(), name.constData()) == 0)
        return true;
    ::unlink(name.constData());
    return false;
}

// The folder refuses a new file or a new name in it, though the target itself
// may be written.
bool refused_by_folder(int error)
{
    return error == EACCES || error == EPERM;
}

// Gives the new file the old one's owner, group and permission bits (never
// its set-id or sticky bits); false when this user may not give them, so that
// a replaced file would change who may read it.
bool take_owner_and_mode(int fd, const struct stat& old)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return (made.st_mode & 0777) == (old.st_mode & 0777) || ::fchmod(fd, old.st_mode & 0777) == 0;
}

// Writes the new bytes over the old file where it lies, for a folder that
// takes no new file or name: its owner, group and permissions stay. The old
// bytes are overwritten only once the new ones are all at hand and, where the
// file system reserves room, once there is room for them; still, a crash
// part-way leaves a mixed file.
bool write_in_place(const QByteArray& target, const struct stat& old, const QByteArray& bytes)
{
    Unique_Fd file(::open(target.constData(), O_WRONLY | O_NONBLOCK | Named_File_Flags));
    struct stat opened {};
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || opened.st_dev != old.st_dev ||
        opened.st_ino != old.st_ino)
        return false;
    // One writer in place at a time, so two never mix their bytes.
    lock_exclusively(file.get());
    if (bytes.size() > opened.st_size &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 && (errno == ENOSPC || errno == EDQUOT))
        return false;
    const bool written = write_all(file.get(), bytes.constData(), bytes.size()) &&
                         ::ftruncate(file.get(), bytes.size()) == 0 && ::fsync(file.get()) == 0;
    return file.close() && written;
}

} // namespace

File_Read read_file(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (const int error = stat_of(name, info))
        return {std::nullopt, error == ENOENT};
    if (!S_ISREG(info.st_mode) || info.st_size > Max_Read_Size)
        return {};
    // Non-blocking, and what was opened is checked again, so that a FIFO
    // swapped in after the look is not waited on nor read from.
    Unique_Fd file(::open(name.constData(), O_RDONLY | O_NONBLOCK | Named_File_Flags));
    if (!file.valid())
        return {std::nullopt, errno == ENOENT};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > Max_Read_Size)
        return {};

    // The size may change while reading: read to the end, but never past the limit.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > Max_Read_Size)
                return {};
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, Max_Read_Size + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return {std::move(bytes), false};
}

std::optional<QByteArray> read_whole_file(const QString& path)
{
    return read_file(path).bytes;
}

bool replace_file(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = replaced_name(QFile::encodeName(path));
    struct stat old {};
    const int look = stat_of(target, old);
    // Only nothing at the name is nothing: a loop of links or a folder that
    // may not be searched is refused.
    if (look != 0 && look != ENOENT)
        return false;
    const bool has_old = look == 0;
    // Judged with the effective ids, as the kernel would judge opening the
    // target itself for writing: a write-protected file is not replaced.
    if (has_old && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0))
        return false;

    Owned_Temporary temporary(target);
    if (!temporary.made())
        return has_old && refused_by_folder(temporary.error()) && write_in_place(target, old, bytes);
    if (has_old && !take_owner_and_mode(temporary.fd(), old))
        return write_in_place(target, old, bytes);
    if (!write_and_sync(temporary.fd(), bytes))
        return false;
    if (::rename(temporary.name().constData(), target.constData()) != 0)
        return has_old && refused_by_folder(errno) && write_in_place(target, old, bytes);
    temporary.given_name();
    sync_folder_of(target);
    return true;
}

bool write_new_file(const QString& path, const QByteArray& bytes, New_File_Access access)
{
    const QByteArray name = QFile::encodeName(path);
    Unique_Fd file(::open(folder_of(name).constData(), O_TMPFILE | O_WRONLY | Named_File_Flags, 0666));
    if (!file.valid())
        return write_new_file_named(path, bytes, access);
    give_access(file.get(), access);
    if (!write_and_sync(file.get(), bytes))
        return false;
    // Through /proc, an unnamed file can be linked without any privilege.
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(file.get());
    if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno != EEXIST && write_new_file_named(path, bytes, access);
    sync_folder_of(name);
    return true;
}

bool write_new_file_named(const QString& path, const QByteArray& bytes, New_File_Access access)
{
    const QByteArray name = QFile::encodeName(path);
    Owned_Temporary temporary(name);
    if (!temporary.made())
        return false;
    give_access(temporary.fd(), access);
    if (!write_and_sync(temporary.fd(), bytes) || !give_free_name(temporary.name(), name))
        return false;
    temporary.given_name();
    sync_folder_of(name);
    return true;
}

std::FILE* open_for_append(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const int look = stat_of(name, info);
    if ((look == 0 && !S_ISREG(info.st_mode)) || (look != 0 && look != ENOENT))
        return nullptr;
    // Non-blocking, so that a FIFO swapped in after the look is refused at once.
    Unique_Fd file(::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | Named_File_Flags, 0666));
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    ::fcntl(file.get(), F_SETFL, O_APPEND);
    std::FILE* stream = ::fdopen(file.get(), "a");
    if (stream)
        file.release();
    return stream;
}
