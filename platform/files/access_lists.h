#pragma once
// POSIX access control lists as the kernel keeps them, in extended
// attributes: a file's own, and the one a folder gives the files made in it.
#include <QByteArray>

#include <optional>

inline constexpr char Access_List[] = "system.posix_acl_access";
inline constexpr char Default_Access_List[] = "system.posix_acl_default";

// The list (Access_List or Default_Access_List) at `path`: empty when it has
// none or its file system keeps none; nothing when it cannot be read.
std::optional<QByteArray> access_list_at(const QByteArray& path, const char* kind);

// Gives the open file this access control list, or takes away the one its
// folder gave it when the list is empty.
bool give_access_list(int fd, const QByteArray& list);
