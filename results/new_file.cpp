/*
 * Clears every write bit of the file's permissions, keeps the others and returns setPermissions'
 * result.
 */
#include "results/new_file.h"

#include <QFile>

bool make_read_only(const QString& path)
{
    constexpr QFileDevice::Permissions write =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(path, QFile::permissions(path) & ~write);
}
