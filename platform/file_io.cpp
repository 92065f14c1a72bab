#include "platform/file_io.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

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

// Every byte written and on disk, and the file closed; false on any failure.
bool write_durably(Fd& file, const QByteArray& bytes)
{
    const bool whole = write_all(file.get(), bytes.constData(), bytes.size()) && ::fsync(file.get()) == 0;
    return file.close() && whole;
}

// The file a link names, so that a linked file is replaced where it lies;
// the path itself when it is no link or the link leads nowhere.
QByteArray resolved_target(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

QByteArray folder_of(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// A new file of a free name beside the target, created with the permissions
// the target had (the umask's for a new target); none when the target is
// there but is no regular file.
std::pair<int, QByteArray> create_temporary_beside(const QByteArray& target)
{
    struct stat old {};
    const bool has_old = ::stat(target.constData(), &old) == 0;
    // Only a regular file is replaced: a folder, a FIFO or a device stays.
    if (has_old && !S_ISREG(old.st_mode))
        return {-1, {}};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (has_old)
                ::fchmod(fd, old.st_mode & 07777);
            return {fd, name};
        }
        if (errno != EEXIST)
            break;
    }
    return {-1, {}};
}

// The rename is only durable once the folder's entry is written; a folder
// that cannot be synced (some file systems refuse) leaves the file replaced.
void sync_folder(const QByteArray& folder)
{
    const Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

std::optional<QByteArray> read_whole_file(const QString& path)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; what
    // was opened is then checked, not the name, so nothing can be swapped in
    // between.
    Fd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > Max_Read_Size)
        return std::nullopt;

    // The size may change while reading: read to the end, but never past the limit.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > Max_Read_Size)
                return std::nullopt;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, Max_Read_Size + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

bool replace_file(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = resolved_target(QFile::encodeName(path));
    auto [fd, temporary] = create_temporary_beside(target);
    if (fd < 0)
        return false;
    Fd file(fd);
    if (!write_durably(file, bytes) || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    sync_folder(folder_of(target));
    return true;
}

bool write_new_file(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    Fd file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return false;
    if (write_durably(file, bytes)) {
        sync_folder(folder_of(name));
        return true;
    }
    ::unlink(name.constData());
    return false;
}

std::FILE* open_for_append(const QString& path)
{
    // Non-blocking, so that a FIFO without a reader is refused at once.
    Fd file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC,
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
