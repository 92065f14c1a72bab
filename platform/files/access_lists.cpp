/*
 * Reads either kind of access list at a path and gives or takes away an open file's own, counting
 * no list and a file system without lists alike as empty.
 */
#include "platform/files/access_lists.h"

#include <cerrno>
#include <sys/xattr.h>

std::optional<QByteArray> access_list_at(const QByteArray& path, const char* kind)
{
    // One buffer of the largest size an attribute may have, so that a single call reads any list.
    QByteArray list(XATTR_SIZE_MAX, Qt::Uninitialized);
    const ssize_t size = ::getxattr(path.constData(), kind, list.data(), size_t(list.size()));
    if (size < 0)
        return errno == ENODATA || errno == EOPNOTSUPP ? std::optional(QByteArray()) : std::nullopt;
    list.truncate(size);
    return list;
}

bool give_access_list(int fd, const QByteArray& list)
{
    if (!list.isEmpty())
        return ::fsetxattr(fd, Access_List, list.constData(), size_t(list.size()), 0) == 0;
    return ::fremovexattr(fd, Access_List) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}
