#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// The whole file, or nothing when it cannot be opened or read.
std::optional<QByteArray> read_whole_file(const QString& path);

// Replaces the file only once every byte was written, so a full disk or a
// failed write leaves the old file as it was.
bool replace_file(const QString& path, const QByteArray& bytes);
