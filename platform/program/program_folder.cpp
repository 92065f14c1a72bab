#include "platform/program/program_folder.h"

#include <QFile>

#include <climits>
#include <unistd.h>

std::optional<QString> folder_of_executable(const QByteArray& executable)
{
    if (!executable.startsWith('/'))
        return std::nullopt;
    const QByteArray folder = executable.left(executable.lastIndexOf('/') + 1);
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) != folder)
        return std::nullopt;
    return name;
}

std::optional<QString> program_folder()
{
    // The link keeps the executable's bytes; Qt's own application folder
    // comes back empty when they are not valid in the file-name encoding.
    char link[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", link, sizeof link);
    if (length <= 0 || size_t(length) >= sizeof link)
        return std::nullopt;
    return folder_of_executable(QByteArray(link, qsizetype(length)));
}
