#pragma once
// The folder the running program lies in, where its settings, protocol
// numbers and log are kept.
#include <QByteArray>
#include <QString>

#include <optional>

// The folder of the executable at the absolute path `executable` (bytes as
// the file system holds them), with a trailing "/"; nullopt when the path is
// not absolute or its folder's name does not survive decoding to a QString
// and encoding back (bytes that are not valid in the file-name encoding):
// a name that would lead elsewhere is no name for it.
std::optional<QString> folder_of_executable(const QByteArray& executable);

// The running program's folder, from the link /proc/self/exe; nullopt when
// the link cannot be read or the folder cannot be named faithfully.
std::optional<QString> program_folder();
