#pragma once
// Writing a file's new bytes over its old ones where it lies, for a save
// that cannot give the file's name to a new file.
#include "platform/files/named_files.h"

#include <QByteArray>

// Writes the bytes over the regular file looked at, which `name` led to. It
// holds the file's lock meanwhile, so that another writer in place and a
// reader wait for it; a lock another holds longer than Lock_Wait refuses the
// save. The old bytes are read first (a file this user may not read, or one
// larger than Max_Read_Size, is refused) and put back, cut to their old
// length, when the kernel refuses a new byte, or when `name` no longer leads
// to the file once its new bytes are on disk (another writer replaced it
// meanwhile): false then. Only a crash part-way leaves the file mixed.
bool write_in_place(const Looked_At& file, const QByteArray& name, const QByteArray& bytes);
