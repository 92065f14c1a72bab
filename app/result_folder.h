#pragma once
// Operators' result folders on disk. A path may end with a separator.
#include <QString>

bool folder_exists(const QString& path);

// Creates every missing level of the path; true when the folder exists
// afterwards.
bool force_folders(const QString& path);
