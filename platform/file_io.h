#pragma once
// The one way the program reads and replaces its files.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

// Far above any file of the program (settings, protocols, results, templates).
inline constexpr qint64 Max_Read_Size = 64 * 1024 * 1024;

// The whole file, or nothing when it cannot be opened or read, or when it is
// not a regular file (after links are followed) of at most Max_Read_Size
// bytes. A FIFO or a device is never waited on nor read from.
std::optional<QByteArray> read_whole_file(const QString& path);

// Writes the bytes into a new file beside the target, makes them durable and
// only then renames it over the target (a link is replaced at its target).
// On any failure (a full disk, a write refused part-way, a folder without
// write permission, a target that is no regular file: a folder, a FIFO, a
// device) the new file is removed, the old one stays byte for byte, and
// false is returned.
bool replace_file(const QString& path, const QByteArray& bytes);

// Creates the file (failing when the name exists), writes every byte and
// makes them durable; on any failure the file is removed and false returned.
bool write_new_file(const QString& path, const QByteArray& bytes);

// Opens a regular file for appending, creating it when missing; nullptr for
// anything else (a FIFO, a device, a folder), which is never waited on.
std::FILE* open_for_append(const QString& path);
