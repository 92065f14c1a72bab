#pragma once
// The folder part of a file's path, in the bytes the file system takes.
#include <QByteArray>

// The folder part of a path with its trailing slash; empty for a plain name.
inline QByteArray folder_prefix(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

// The folder a path lies in: "." for a plain name.
inline QByteArray folder_of(const QByteArray& path)
{
    const QByteArray prefix = folder_prefix(path);
    return prefix.isEmpty() ? QByteArray(".") : prefix;
}
