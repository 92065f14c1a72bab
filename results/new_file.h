#pragma once
// Saved results never replace a file, and a save that fails leaves no
// partial file behind.
#include <QByteArray>
#include <QString>

// Creates the file (failing when it exists), writes every byte and closes
// it; on any failure the file is removed and false returned.
bool write_new_file(const QString& path, const QByteArray& bytes);

// Takes the write permission away from everyone.
bool make_read_only(const QString& path);
