#include "platform/file_io.h"

#include <QCryptographicHash>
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

// Every open of a named file: a name that leads to a terminal must never
// make it the program's controlling terminal.
constexpr int Open_Flags = O_CLOEXEC | O_NOCTTY;

// Closes the descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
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
bool write_and_sync(const Fd& file, const QByteArray& bytes)
{
    return write_all(file.get(), bytes.constData(), bytes.size()) && ::fsync(file.get()) == 0;
}

// Every byte written and on disk, and the file closed; false on any failure.
bool write_durably(Fd& file, const QByteArray& bytes)
{
    const bool whole = write_and_sync(file, bytes);
    return file.close() && whole;
}

// The folder part of a path with its trailing slash; empty for a plain name.
QByteArray folder_prefix(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

QByteArray folder_of(const QByteArray& path)
{
    const QByteArray prefix = folder_prefix(path);
    return prefix.isEmpty() ? QByteArray(".") : prefix;
}

// The one temporary name of a target: always the same, so that a temporary a
// killed write left behind is found by the target's next write, and short,
// so that a target whose name is as long as names may be can still have one.
QByteArray temporary_of(const QByteArray& target)
{
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
    return folder_prefix(target) + ".zuna-" + hash + ".tmp";
}

// A new, empty file at the target's temporary name; what a killed earlier
// write left there is removed first.
Fd create_temporary(const QByteArray& temporary)
{
    ::unlink(temporary.constData());
    return Fd(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | Open_Flags, 0666));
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
    const Fd dir(::open(folder_of(path).constData(), O_RDONLY | O_DIRECTORY | Open_Flags));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

// Gives the file at `temporary` the name `name` only when nothing has that
// name. File systems without a rename that refuses to replace still make
// hard links, which never replace either.
bool give_free_name(const QByteArray& temporary, const QByteArray& name)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::link(temporary.constData(), name.constData()) != 0)
        return false;
    ::unlink(temporary.constData());
    return true;
}

} // namespace

File_Read read_file(const QString& path)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; what
    // was opened is then checked, not the name, so nothing can be swapped in
    // between.
    Fd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | Open_Flags));
    if (file.get() < 0)
        return {std::nullopt, errno == ENOENT};
    struct stat info {};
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
    const bool has_old = ::stat(target.constData(), &old) == 0;
    // Judged with the effective ids, as the kernel would judge opening the
    // target itself for writing: a write-protected file is not replaced.
    if (has_old && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0))
        return false;

    const QByteArray temporary = temporary_of(target);
    Fd file = create_temporary(temporary);
    if (file.get() < 0)
        return false;
    // The old file's permission bits, never its set-id or sticky bits.
    if (has_old)
        ::fchmod(file.get(), old.st_mode & 0777);
    if (!write_durably(file, bytes) || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    sync_folder_of(target);
    return true;
}

bool write_new_file(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    Fd file(::open(folder_of(name).constData(), O_TMPFILE | O_WRONLY | Open_Flags, 0666));
    if (file.get() < 0)
        return write_new_file_named(path, bytes);
    if (!write_and_sync(file, bytes))
        return false;
    // Through /proc, an unnamed file can be linked without any privilege.
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(file.get());
    if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno != EEXIST && write_new_file_named(path, bytes);
    sync_folder_of(name);
    return true;
}

bool write_new_file_named(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray temporary = temporary_of(name);
    Fd file = create_temporary(temporary);
    if (file.get() < 0)
        return false;
    if (!write_durably(file, bytes) || !give_free_name(temporary, name)) {
        ::unlink(temporary.constData());
        return false;
    }
    sync_folder_of(name);
    return true;
}

std::FILE* open_for_append(const QString& path)
{
    // Non-blocking, so that a FIFO without a reader is refused at once.
    Fd file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | Open_Flags,
                   0666));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    ::fcntl(file.get(), F_SETFL, O_APPEND);
    std::FILE* stream = ::fdopen(file.get(), "a");
    if (stream)
        file.release();
    return stream;
}
