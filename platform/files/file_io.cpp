#include "platform/files/file_io.h"

#include "platform/files/access_lists.h"
#include "platform/files/file_bytes.h"
#include "platform/files/in_place_write.h"
#include "platform/files/named_files.h"
#include "platform/files/new_file_mode.h"
#include "platform/files/owned_temporary.h"
#include "platform/files/path_parts.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// A file is made open to its owner alone and given its access only once its
// bytes are whole on disk: whoever opens a file keeps that way to it, also
// to the bytes written after and once its permissions are narrowed.
constexpr mode_t Owner_Only = 0600;

// Every byte written and on disk.
bool write_and_sync(int fd, const QByteArray& bytes)
{
    return write_from_start(fd, bytes) == bytes.size() && ::fsync(fd) == 0;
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

// Gives the new file the old one's owner and group; false when this user
// may not, so that a replaced file would change who may read it.
bool take_owner_of(const Looked_At& old, int fd)
{
    struct stat made {};
    return ::fstat(fd, &made) == 0 && ((made.st_uid == old.info.st_uid && made.st_gid == old.info.st_gid) ||
                                       ::fchown(fd, old.info.st_uid, old.info.st_gid) == 0);
}

// Gives the new file the old one's access control list and permission bits
// (never its set-id or sticky bits); false when this user may not.
bool take_access_of(const Looked_At& old, const QByteArray& list, int fd)
{
    struct stat made {};
    if (!give_access_list(fd, list) || ::fstat(fd, &made) != 0)
        return false;
    const mode_t mode = old.info.st_mode & 0777;
    return (made.st_mode & 0777) == mode || ::fchmod(fd, mode) == 0;
}

// The folder refuses a new file or a new name in it, though the target itself
// may be written.
bool refused_by_folder(int error)
{
    return error == EACCES || error == EPERM;
}

enum class Save_Way {
    Rename,         // a temporary written, synced and renamed over the name
    In_Place,       // the old file's bytes overwritten where it lies
    Unnamed,        // a file without a name written, synced and linked to the name
    Free_Name,      // a temporary written, synced and given the name while it is free
    Reserved_Name,  // the name reserved as an empty file, that temporary renamed over it
};

// How a way ended: the bytes at the name, failed (any old file as it was), or
// refused by the folder or the file system, so that another way may be taken.
enum class Outcome { Saved, Failed, Refused };

// One save: its bytes, where they go, and what its ways hand on.
struct Save {
    QByteArray target;
    const QByteArray& bytes;
    New_File_Access access = New_File_Access::Writable;
    const Looked_At* old = nullptr;  // the file replaced; none while the name is free
    std::optional<Owned_Temporary> temporary;  // written by one way, named by the next
};

// A new file's bytes on disk, and only then the permissions it is meant to
// have: a read-only file loses its write permissions last, so that a
// temporary that a killed save left can still be opened for writing, as a
// lock over NFS needs, and be removed. A file system without permission bits
// keeps the file as it makes it.
bool write_new_bytes(int fd, const Save& save)
{
    if (!write_and_sync(fd, save.bytes))
        return false;
    const mode_t writable = new_file_mode(folder_of(save.target));
    ::fchmod(fd, save.access == New_File_Access::Read_Only ? writable & 0555 : writable);
    return true;
}

// The way a save takes after the folder or the file system refused the way
// it tried; none when no other is left. Each save starts with the way that
// never shows a part of its file at its name, and gives way only where that
// cannot be had: a replacement renames a whole new file over the old one,
// but where the folder takes no new file or name, or the old owner, group or
// access list cannot be given to a new file, only the old file itself can
// take the bytes (in place: a crash part-way may leave it mixed). A new file
// is written without a name and linked to it; without unnamed files, under a
// temporary name given by a rename that never replaces, or a hard link;
// where the file system makes neither (FAT through FUSE), the name is
// reserved empty first (a crash may leave it empty).
std::optional<Save_Way> way_after_refusal(Save_Way refused, const Save& save)
{
    switch (refused) {
    case Save_Way::Rename:
        return save.old ? std::optional(Save_Way::In_Place) : std::nullopt;
    case Save_Way::Unnamed:
        return Save_Way::Free_Name;
    case Save_Way::Free_Name:
        return Save_Way::Reserved_Name;
    case Save_Way::In_Place:
    case Save_Way::Reserved_Name:
        break;
    }
    return std::nullopt;
}

// Renames the save's whole temporary over its target.
Outcome rename_over_target(Save& save)
{
    Owned_Temporary& temporary = *save.temporary;
    if (::rename(temporary.name().constData(), save.target.constData()) != 0)
        return refused_by_folder(errno) ? Outcome::Refused : Outcome::Failed;
    temporary.given_name();
    sync_folder_of(save.target);
    return Outcome::Saved;
}

Outcome save_by_rename(Save& save)
{
    // Never more open than the old file: until its bytes are whole, only its
    // owner's permissions.
    Owned_Temporary& temporary =
        save.temporary.emplace(save.target, save.old ? save.old->info.st_mode & 0700 : Owner_Only,
                               Temporary_Of::Replacement);
    if (!temporary.made())
        return refused_by_folder(temporary.error()) ? Outcome::Refused : Outcome::Failed;
    if (!save.old)
        return write_new_bytes(temporary.fd(), save) ? rename_over_target(save) : Outcome::Failed;
    // What cannot be given is found out before a byte is written.
    const std::optional<QByteArray> list = access_list_at(descriptor_path(save.old->handle.get()), Access_List);
    if (!list || !take_owner_of(*save.old, temporary.fd()))
        return Outcome::Refused;
    if (!write_and_sync(temporary.fd(), save.bytes))
        return Outcome::Failed;
    if (!take_access_of(*save.old, *list, temporary.fd()))
        return Outcome::Refused;
    return rename_over_target(save);
}

Outcome save_in_place(Save& save)
{
    save.temporary.reset();  // its name and its lock go first
    return write_in_place(*save.old, save.target, save.bytes) ? Outcome::Saved : Outcome::Failed;
}

Outcome save_unnamed(Save& save)
{
    Unique_Fd file(::open(folder_of(save.target).constData(), O_TMPFILE | O_WRONLY | Named_File_Flags, Owner_Only));
    if (!file.valid())
        return Outcome::Refused;
    if (!write_new_bytes(file.get(), save))
        return Outcome::Failed;
    // Through /proc, an unnamed file can be linked without any privilege.
    if (::linkat(AT_FDCWD, descriptor_path(file.get()).constData(), AT_FDCWD, save.target.constData(),
                 AT_SYMLINK_FOLLOW) != 0)
        return errno == EEXIST ? Outcome::Failed : Outcome::Refused;
    sync_folder_of(save.target);
    return Outcome::Saved;
}

Outcome save_under_free_name(Save& save)
{
    Owned_Temporary& temporary = save.temporary.emplace(save.target, Owner_Only, Temporary_Of::New_File);
    if (!temporary.made() || !write_new_bytes(temporary.fd(), save))
        return Outcome::Failed;
    const char* name = temporary.name().constData();
    if (::renameat2(AT_FDCWD, name, AT_FDCWD, save.target.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return Outcome::Failed;
        if (::link(name, save.target.constData()) != 0)
            return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP ? Outcome::Refused : Outcome::Failed;
        ::unlink(name);
    }
    temporary.given_name();
    sync_folder_of(save.target);
    return Outcome::Saved;
}

// Renames the temporary that the free-name way wrote over an empty file that
// reserves the name, so that it never replaces a file of another writer.
Outcome save_over_reserved_name(Save& save)
{
    Owned_Temporary& temporary = *save.temporary;
    Unique_Fd reservation(
        ::open(save.target.constData(), O_WRONLY | O_CREAT | O_EXCL | Named_File_Flags, Owner_Only));
    struct stat reserved {};
    if (!reservation.valid() || ::fstat(reservation.get(), &reserved) != 0)
        return Outcome::Failed;
    // Closed before the rename: through FUSE, a rename over an open file
    // first moves that file aside under a hidden name.
    reservation.close();
    if (::rename(temporary.name().constData(), save.target.constData()) != 0) {
        // Removed only while the name leads to the reservation, empty:
        // meanwhile the user may have put a file of their own there.
        struct stat named {};
        if (::lstat(save.target.constData(), &named) == 0 && same_file(named, reserved) && named.st_size == 0)
            ::unlink(save.target.constData());
        return Outcome::Failed;
    }
    temporary.given_name();
    sync_folder_of(save.target);
    return Outcome::Saved;
}

Outcome save_by(Save_Way way, Save& save)
{
    switch (way) {
    case Save_Way::Rename:
        return save_by_rename(save);
    case Save_Way::In_Place:
        return save_in_place(save);
    case Save_Way::Unnamed:
        return save_unnamed(save);
    case Save_Way::Free_Name:
        return save_under_free_name(save);
    case Save_Way::Reserved_Name:
        return save_over_reserved_name(save);
    }
    return Outcome::Failed;
}

// Takes the first way, and after each refusal the way after it.
bool save_taking(Save_Way way, Save& save)
{
    // Never a file that the program could not read back.
    if (save.bytes.size() > Max_Read_Size)
        return false;
    for (;;) {
        const Outcome outcome = save_by(way, save);
        if (outcome != Outcome::Refused)
            return outcome == Outcome::Saved;
        const std::optional<Save_Way> next = way_after_refusal(way, save);
        if (!next)
            return false;
        way = *next;
    }
}

// A regular file opened for appending: the file the name leads to, or a new
// one made where nothing is. Nothing else is opened.
Unique_Fd open_regular_for_append(const QByteArray& name)
{
    // Looked at once more when another program made the file meanwhile (two
    // starts at once); a link that leads nowhere stays refused.
    for (int look = 0; look < 2; ++look) {
        const Looked_At found = look_at(AT_FDCWD, name.constData());
        if (found.found())
            return open_looked_at(found, O_WRONLY | O_APPEND);
        if (found.error != ENOENT)
            return Unique_Fd();
        // Made anew, never opened, so that nothing that appears meanwhile is.
        Unique_Fd made(::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | Named_File_Flags, 0666));
        if (made.valid() || errno != EEXIST)
            return made;
    }
    return Unique_Fd();
}

// A new file's save, refused before anything is made or removed when its
// name is taken: also by a reservation that a save cut short left, whose
// whole bytes still lie beside it under a temporary name.
bool save_new(const QString& path, const QByteArray& bytes, New_File_Access access, Save_Way first_way)
{
    Save save{QFile::encodeName(path), bytes, access, nullptr, {}};
    struct stat taken {};
    if (::lstat(save.target.constData(), &taken) == 0 || errno != ENOENT)
        return false;
    return save_taking(first_way, save);
}

} // namespace

File_Read read_file(const QString& path)
{
    const Looked_At found = look_at(AT_FDCWD, QFile::encodeName(path).constData());
    if (!found.found())
        return {std::nullopt, found.error == ENOENT};
    if (!found.regular() || found.info.st_size > Max_Read_Size)
        return {};
    // A save in place holds the file's lock while its bytes are part old,
    // part new: the file is read only once that is over.
    const Unique_Fd file = open_looked_at(found, O_RDONLY);
    if (!file.valid() || !lock_within_wait(file.get(), LOCK_SH))
        return {};
    std::optional<QByteArray> bytes = read_to_end(file.get(), found.info.st_size);
    if (!bytes)
        return {};
    return {std::move(bytes), false};
}

std::optional<QByteArray> read_whole_file(const QString& path)
{
    return read_file(path).bytes;
}

bool replace_file(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = replaced_name(QFile::encodeName(path));
    const Looked_At old = look_at(AT_FDCWD, target.constData());
    // Only nothing at the name is nothing: a loop of links or a folder that
    // may not be searched is refused.
    if (!old.found() && old.error != ENOENT)
        return false;
    // Judged with the effective ids, as the kernel would judge opening the
    // file itself for writing: a write-protected file is not replaced.
    if (old.found() &&
        (!old.regular() ||
         ::faccessat(AT_FDCWD, descriptor_path(old.handle.get()).constData(), W_OK, AT_EACCESS) != 0))
        return false;
    Save save{target, bytes, New_File_Access::Writable, old.found() ? &old : nullptr, {}};
    return save_taking(Save_Way::Rename, save);
}

bool write_new_file(const QString& path, const QByteArray& bytes, New_File_Access access)
{
    return save_new(path, bytes, access, Save_Way::Unnamed);
}

bool write_new_file_named(const QString& path, const QByteArray& bytes, New_File_Access access)
{
    return save_new(path, bytes, access, Save_Way::Free_Name);
}

std::FILE* open_for_append(const QString& path)
{
    Unique_Fd file = open_regular_for_append(QFile::encodeName(path));
    std::FILE* stream = file.valid() ? ::fdopen(file.get(), "a") : nullptr;
    if (stream)
        file.release();
    return stream;
}

void let_writes_past_file_size_limit_fail()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
