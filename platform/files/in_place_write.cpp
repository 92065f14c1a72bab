#include "platform/files/in_place_write.h"

#include "platform/files/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <sys/file.h>

namespace {

// Room for the bytes beyond the old ones, so that a full disk refuses them
// before an old byte is overwritten; a file system that reserves no room
// (FAT through FUSE) leaves that to the write.
bool reserve_room(int fd, qint64 old_size, qint64 new_size)
{
    if (new_size <= old_size)
        return true;
    while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, new_size) != 0) {
        if (errno != EINTR)
            return errno == EOPNOTSUPP || errno == ENOSYS;
    }
    return true;
}

// Writes the old bytes back over the first `changed` bytes and cuts the file
// to the old length, which also takes away any new bytes past it.
void put_back(int fd, const QByteArray& old, qsizetype changed)
{
    const QByteArrayView overwritten = QByteArrayView(old).first(std::min(changed, old.size()));
    if (write_from_start(fd, overwritten) == overwritten.size() && ::ftruncate(fd, old.size()) == 0)
        ::fsync(fd);
}

} // namespace

bool write_in_place(const Looked_At& file, const QByteArray& name, const QByteArray& bytes)
{
    // Opened for reading too, to keep the old bytes.
    const Unique_Fd opened = open_looked_at(file, O_RDWR);
    if (!opened.valid() || !lock_within_wait(opened.get(), LOCK_EX))
        return false;
    const int fd = opened.get();
    const std::optional<QByteArray> old = read_to_end(fd, file.info.st_size);
    if (!old || !reserve_room(fd, old->size(), bytes.size()))
        return false;
    const qsizetype written = write_from_start(fd, bytes);
    if (written == bytes.size() && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0 && still_named(fd, name))
        return true;
    // Once every new byte is written the file may already be cut shorter:
    // then every old byte goes back.
    put_back(fd, *old, written < bytes.size() ? written : old->size());
    return false;
}
