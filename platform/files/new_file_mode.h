#pragma once
// The permissions a new file is meant to have in its folder, so that a file
// can be made open to its owner alone while its bytes are written and be
// given them once they are whole.
#include <QByteArray>

#include <sys/types.h>

// The permission bits a file the program makes in `folder` ends up with, as
// if made at once with read and write for all: the folder's default access
// control list decides where it has one, else the process's umask. Owner-only
// read and write when neither can be found out.
mode_t new_file_mode(const QByteArray& folder);
