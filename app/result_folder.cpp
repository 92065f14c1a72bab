/*
 * Resolves a result folder against the program's folder, tells whether a path names an existing
 * directory, and creates one with all its missing levels.
 */
#include "app/result_folder.h"

#include <QDir>
#include <QFileInfo>

QString folder_path(const QString& folder, const QString& program_folder)
{
    if (folder.isEmpty() || QDir::isAbsolutePath(folder))
        return folder;
    return QDir(program_folder).filePath(folder);
}

bool folder_exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool force_folders(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Success is judged by checking the folder afterwards, so a folder that already existed also
    // counts.
    QDir().mkpath(path);
    return folder_exists(path);
}
