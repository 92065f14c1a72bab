#pragma once
// The bytes of an open file, read to its end or written from its start.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Reads from the file's offset to its end; `expected` is the size it had when
// looked at. Nothing when a read fails or the file grows past Max_Read_Size.
std::optional<QByteArray> read_to_end(int fd, qint64 expected);

// Writes the bytes at the start of the file; how many of them were written
// before the kernel refused one (all of them when it refused none).
qsizetype write_from_start(int fd, QByteArrayView bytes);
