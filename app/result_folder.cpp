#include "app/result_folder.h"

#include <QDir>
#include <QFileInfo>

bool folder_exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool force_folders(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(path);
    return folder_exists(path);
}
