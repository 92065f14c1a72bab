#pragma once
// Operators' result folders on disk. A path may end with a separator.
#include <QString>

// A relative folder lies in the program's folder, where Zuna keeps its files
// (the current directory depends on how the program was started); an
// absolute one, or an empty text, stays as it is.
QString folder_path(const QString& folder, const QString& program_folder);

bool folder_exists(const QString& path);

// Creates every missing level of the path; true when the folder exists
// afterwards.
bool force_folders(const QString& path);
