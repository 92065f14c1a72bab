#pragma once
// Saved results never replace a file (they are written with write_new_file
// of platform/file_io) and are then kept from being changed.
#include <QString>

// Takes the write permission away from everyone.
bool make_read_only(const QString& path);
