/*
 * Reads an open file from its offset to its end within Max_Read_Size, and writes bytes at its
 * start with pwrite; reads and writes cut short by a signal are tried again.
 */
#include "platform/files/file_bytes.h"

#include "platform/files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

std::optional<QByteArray> read_to_end(int fd, qint64 expected)
{
    // The size may change while reading: read to the end, but never past the limit.
    QByteArray bytes(qsizetype(std::min(expected, Max_Read_Size)) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // The buffer has one byte more than expected, so only a file that grew fills it. For
        // example, expected 10 gives 11 bytes, then 22 once those fill. A full buffer of
        // Max_Read_Size + 1 bytes means the file is too long.
        if (filled == bytes.size()) {
            if (bytes.size() > Max_Read_Size)
                return std::nullopt;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, Max_Read_Size + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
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

qsizetype write_from_start(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::pwrite(fd, bytes.data() + written, size_t(bytes.size() - written), off_t(written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        written += done;
    }
    return written;
}
