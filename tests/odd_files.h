#pragma once
// Files a reader must refuse: a FIFO, a character device (reached through a
// link), a folder and a file one byte over the read limit (sparse, so it
// takes no room).
#include "platform/files/file_io.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

enum class Odd_Kind { Fifo, Null_Device, Zero_Device, Folder, Over_Limit };

inline const Odd_Kind Odd_Kinds[] = {Odd_Kind::Fifo, Odd_Kind::Null_Device, Odd_Kind::Zero_Device,
                                     Odd_Kind::Folder, Odd_Kind::Over_Limit};

inline const char* odd_kind_name(Odd_Kind kind)
{
    switch (kind) {
    case Odd_Kind::Fifo: return "FIFO";
    case Odd_Kind::Null_Device: return "link to /dev/null";
    case Odd_Kind::Zero_Device: return "link to /dev/zero";
    case Odd_Kind::Folder: return "folder";
    case Odd_Kind::Over_Limit: return "over the size limit";
    }
    return "";
}

// Puts a file of the kind at `path`, which must not exist yet.
inline void make_odd_file(Odd_Kind kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Odd_Kind::Fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
    case Odd_Kind::Null_Device: ASSERT_EQ(::symlink("/dev/null", name.constData()), 0); break;
    case Odd_Kind::Zero_Device: ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0); break;
    case Odd_Kind::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
    case Odd_Kind::Over_Limit: {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        const bool sized = ::ftruncate(fd, Max_Read_Size + 1) == 0;
        ::close(fd);
        ASSERT_TRUE(sized);
        break;
    }
    }
}
