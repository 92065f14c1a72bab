#include "platform/files/owned_temporary.h"

#include "platform/files/named_files.h"
#include "platform/files/path_parts.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// Every temporary of a target starts so: short whatever the target's length,
// so that a target whose name is as long as names may be can still have one.
// A new file's temporaries start apart, so that no replacement of the same
// name takes them for its own left behind.
QByteArray temporary_prefix(const QByteArray& target, Temporary_Of kind)
{
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    return QByteArray(kind == Temporary_Of::New_File ? ".zuna-new-" : ".zuna-") +
           QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
}

constexpr char Temporary_Suffix[] = ".tmp";

// Removes the temporaries of a replaced target whose writers are gone: those
// whose lock can be taken. Anything else with such a name (a link, a FIFO, a
// file this user may not open) stays.
void remove_left_temporaries(const QByteArray& target)
{
    DIR* listing = ::opendir(folder_of(target).constData());
    if (!listing)
        return;
    const int folder_fd = ::dirfd(listing);
    const QByteArray prefix = temporary_prefix(target, Temporary_Of::Replacement);
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(Temporary_Suffix))
            continue;
        const Looked_At found = look_at(folder_fd, name.constData(), O_NOFOLLOW);
        // Opened for writing where this user may, as an exclusive lock over
        // NFS needs; else for reading.
        Unique_Fd file = open_looked_at(found, O_WRONLY);
        if (!file.valid() && errno == EACCES)
            file = open_looked_at(found, O_RDONLY);
        struct stat named {};
        if (file.valid() && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder_fd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_file(named, found.info))
            ::unlinkat(folder_fd, name.constData(), 0);
    }
    ::closedir(listing);
}

} // namespace

Owned_Temporary::Owned_Temporary(const QByteArray& target, mode_t mode, Temporary_Of kind)
{
    if (kind == Temporary_Of::Replacement)
        remove_left_temporaries(target);
    const QByteArray start = folder_prefix(target) + temporary_prefix(target, kind) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = start + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                Temporary_Suffix;
        Unique_Fd file(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | Named_File_Flags, mode));
        if (!file.valid() && errno == EEXIST)
            continue;
        if (!file.valid()) {
            error_ = errno;
            return;
        }
        // Waits for a writer that is removing it, having found it unlocked. A
        // file system without locks leaves it unlocked, and then nobody ever
        // removes it as left behind. Given up, it goes again, unless its name
        // leads elsewhere by then.
        if (!lock_within_wait(file.get(), LOCK_EX)) {
            error_ = EWOULDBLOCK;
            if (still_named(file.get(), name))
                ::unlink(name.constData());
            return;
        }
        // Another writer may have found it unlocked and removed it before the
        // lock was taken: then start over under a new name.
        struct stat made {};
        if (::fstat(file.get(), &made) == 0 && made.st_nlink == 0)
            continue;
        file_ = std::move(file);
        name_ = name;
        return;
    }
    error_ = EEXIST;
}

Owned_Temporary::~Owned_Temporary()
{
    // Removed while still locked, so no other writer takes it for left behind.
    if (made() && !given_name_)
        ::unlink(name_.constData());
}
