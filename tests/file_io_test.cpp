#include "platform/files/file_io.h"

#include "odd_files.h"
#include "without_file_privileges.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace {

class File_Io : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    mode_t mode(const QString& name) const
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path(name)).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    void set_mode(const QString& name, mode_t mode) const
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path(name)).constData(), mode), 0);
    }

    // In byte order, whatever the desktop's collation.
    QStringList entries(const QString& folder = ".") const
    {
        QStringList names = QDir(path(folder)).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        names.sort(Qt::CaseSensitive);
        return names;
    }

    // The hidden temporaries of saves in the folder.
    QStringList temporaries(const QString& folder = ".") const
    {
        return entries(folder).filter(QRegularExpression("^\\.zuna-"));
    }

    // program/Set.ini with these bytes, a file anyone may write in a folder
    // that takes no new file (as an administrator installs a program): a
    // writer without privileges writes it in place.
    void put_in_program_folder(const QByteArray& bytes) const
    {
        QDir(dir.path()).mkdir("program");
        set_mode("program", 0700);
        write("program/Set.ini", bytes);
        set_mode("program/Set.ini", 0666);
        set_mode("program", 0555);
    }

    ~File_Io() override { ::chmod(QFile::encodeName(path("program")).constData(), 0700); }

    QTemporaryDir dir;
};

// The writer's exit code once it ends; -1 when it was killed or never ended.
int exit_code(QProcess& writer)
{
    if (!writer.waitForFinished(60000))
        return -1;
    return writer.exitStatus() == QProcess::NormalExit ? writer.exitCode() : -1;
}

// The exit code of the writer program started with these arguments.
int run_writer(const QStringList& arguments)
{
    QProcess writer;
    writer.start(ZUNA_FILE_WRITER, arguments);
    return exit_code(writer);
}

// The writer's next line of output; empty when it ended without one.
QByteArray next_line(QProcess& writer)
{
    while (!writer.canReadLine() && writer.waitForReadyRead(60000)) {
    }
    return writer.readLine().trimmed();
}

// A writer started with these arguments, once it is held at its sync (or at
// the step the hold option names).
void start_held_writer(QProcess& writer, const QStringList& arguments, const QString& hold = "--hold")
{
    writer.start(ZUNA_FILE_WRITER, QStringList{hold} + arguments);
    ASSERT_EQ(next_line(writer), "writing");
    ASSERT_EQ(next_line(writer), "held");
}

// The exit code of a writer that was held at its sync, once let go on.
int let_go_on(QProcess& writer)
{
    writer.write("\n");
    writer.closeWriteChannel();
    return exit_code(writer);
}

const QByteArray Old_Bytes = "old settings\r\n";
const QByteArray New_Bytes(64 * 1024, 'n');

TEST_F(File_Io, ReplaceWritesTheNewBytesKeepsPermissionBitsAndLeavesNoOtherFile)
{
    write("Set.ini", Old_Bytes);
    // Only the permission bits pass to the new file, never set-id or sticky bits.
    set_mode("Set.ini", S_ISUID | S_ISGID | S_ISVTX | 0640);
    ASSERT_TRUE(replace_file(path("Set.ini"), New_Bytes));
    EXPECT_EQ(read("Set.ini"), New_Bytes);
    EXPECT_EQ(mode("Set.ini"), mode_t(0640));
    EXPECT_TRUE(replace_file(path("Protocol.dat"), {}));  // a new, empty file
    EXPECT_EQ(read("Protocol.dat"), "");
    EXPECT_EQ(entries(), QStringList({"Protocol.dat", "Set.ini"}));
}

// A link to a file is replaced at that file; a link that leads nowhere is
// itself replaced by the new file.
TEST_F(File_Io, ReplaceThroughALink)
{
    write("real.ini", Old_Bytes);
    ASSERT_TRUE(QFile::link(path("real.ini"), path("Set.ini")));
    ASSERT_TRUE(replace_file(path("Set.ini"), New_Bytes));
    EXPECT_TRUE(QFileInfo(path("Set.ini")).isSymLink());
    EXPECT_EQ(read("real.ini"), New_Bytes);

    ASSERT_TRUE(QFile::link(path("nowhere.ini"), path("dangling.ini")));
    ASSERT_TRUE(replace_file(path("dangling.ini"), New_Bytes));
    EXPECT_FALSE(QFileInfo(path("dangling.ini")).isSymLink());
    EXPECT_EQ(read("dangling.ini"), New_Bytes);
    EXPECT_EQ(entries(), QStringList({"Set.ini", "dangling.ini", "real.ini"}));
}

// The kernel refuses the write part-way, as on a full disk: the old file
// stays byte for byte, no temporary file is left, and the failure is
// reported. A small file is refused when it is flushed, a large one while
// written.
TEST_F(File_Io, WriteRefusedPartWayKeepsTheOldFile)
{
    write("Set.ini", Old_Bytes);
    for (const qsizetype size : {qsizetype(100), New_Bytes.size()}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(run_writer({"replace", path("Set.ini"), QString::number(size), QString::number(size / 2)}), 1);
        EXPECT_EQ(read("Set.ini"), Old_Bytes);
    }
    for (const char* way : {"new", "new-named"}) {
        SCOPED_TRACE(way);
        EXPECT_EQ(run_writer({way, path("new.zun"), QString::number(New_Bytes.size()), "4096"}), 1);
    }
    EXPECT_EQ(entries(), QStringList({"Set.ini"}));
}

// A save killed at any moment leaves at its name the old file (or nothing,
// for a new file) or the whole new file, never a part of it; the name's next
// save leaves no temporary file behind.
TEST_F(File_Io, ASaveKilledAtAnyMomentLeavesNoPartOfItsFile)
{
    const qsizetype size = 16 * 1024 * 1024;
    const QByteArray whole(size, 'n');
    // Without unnamed files, renames that refuse to replace and hard links
    // (FAT through FUSE), a new file's name may be left reserved but empty.
    for (const QStringList& way : {QStringList{"new"}, {"new-named"}, {"--like-fuse", "new"}, {"replace"}}) {
        SCOPED_TRACE(way.join(' ').toStdString());
        const bool replacing = way.contains("replace");
        const bool may_leave_empty = way.contains("--like-fuse");
        const QStringList arguments = way + QStringList{path("target"), QString::number(size)};
        const auto start_over = [&] {
            QFile::remove(path("target"));
            if (replacing)
                write("target", Old_Bytes);
        };

        // The time from the start of the write to its end, so that the kills
        // below land all through it.
        start_over();
        QProcess writer;
        writer.start(ZUNA_FILE_WRITER, arguments);
        ASSERT_TRUE(writer.waitForReadyRead(60000));
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(writer.waitForFinished(60000));
        const qint64 span_us = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);

        const int kills = 24;
        for (int kill = 0; kill < kills; ++kill) {
            start_over();
            writer.start(ZUNA_FILE_WRITER, arguments);
            ASSERT_TRUE(writer.waitForReadyRead(60000));
            // No ordering waits on this delay: it only picks the moment of
            // the kill, and every moment must leave the name as checked below,
            // so a loaded machine moves the kills, never the verdict.
            std::this_thread::sleep_for(std::chrono::microseconds(span_us * kill / kills));
            writer.kill();
            ASSERT_TRUE(writer.waitForFinished(60000));
            if (replacing || QFile::exists(path("target"))) {
                const QByteArray found = read("target");
                EXPECT_TRUE(found == whole || (replacing && found == Old_Bytes) || (may_leave_empty && found.isEmpty()))
                    << "kill " << kill << ": " << found.size() << " bytes";
                // A saved result is read-only from the moment it has its name.
                if (!replacing && found == whole) {
                    EXPECT_EQ(mode("target") & 0222, 0u) << "kill " << kill;
                }
            }
        }

        // The next save removes a replaced file's temporaries that the kills
        // left; a new file's stay, as a cut-short save's copy may be the only one.
        start_over();
        EXPECT_EQ(run_writer(arguments), 0);
        EXPECT_EQ(read("target"), whole);
        const QStringList left = temporaries();
        EXPECT_TRUE(!replacing || left.isEmpty());
        for (const QString& name : left)
            ASSERT_TRUE(QFile::remove(path(name)));
        EXPECT_EQ(entries(), QStringList({"target"}));
    }
}

// A new file never replaces anything at its name, whichever way it is written
// and whatever the file system makes: also on one without unnamed files,
// renames that refuse to replace and hard links (FAT through FUSE).
TEST_F(File_Io, ANewFileNeverTakesANameInUse)
{
    write("taken.zun", Old_Bytes);
    ASSERT_TRUE(QFile::link(path("nowhere"), path("link.zun")));
    for (const auto& write_new : {write_new_file, write_new_file_named}) {
        EXPECT_FALSE(write_new(path("taken.zun"), New_Bytes, New_File_Access::Writable));
        EXPECT_FALSE(write_new(path("link.zun"), New_Bytes, New_File_Access::Writable));
        EXPECT_EQ(read("taken.zun"), Old_Bytes);
        EXPECT_TRUE(QFileInfo(path("link.zun")).isSymLink());
        EXPECT_EQ(entries(), QStringList({"link.zun", "taken.zun"}));
    }

    const QString size = QString::number(New_Bytes.size());
    EXPECT_EQ(run_writer({"--like-fuse", "new", path("new.zun"), size}), 0);
    EXPECT_EQ(read("new.zun"), New_Bytes);
    for (const char* taken : {"new.zun", "taken.zun", "link.zun"})
        EXPECT_EQ(run_writer({"--like-fuse", "--fill=x", "new", path(taken), size}), 1) << taken;
    EXPECT_EQ(read("new.zun"), New_Bytes);
    EXPECT_EQ(read("taken.zun"), Old_Bytes);
    EXPECT_TRUE(QFileInfo(path("link.zun")).isSymLink());
    EXPECT_EQ(entries(), QStringList({"link.zun", "new.zun", "taken.zun"}));
}

// A new file's save cut short once its bytes were whole leaves them under a
// hidden name: on a FAT stick through FUSE beside the empty file that
// reserves its name, elsewhere (where names are given by a rename that
// refuses to replace) beside a free name. They may be the only copy of a run
// that cannot be repeated, so no later save removes them: a save under that
// name is refused while the empty file is there, and once the user deleted
// it, or where the name stayed free, the next save succeeds beside them, and
// so does a replace of that name.
TEST_F(File_Io, ANewFileCutShortKeepsItsWholeBytesThroughLaterSaves)
{
    const QString size = QString::number(New_Bytes.size());
    for (const QStringList& way : {QStringList{"--like-fuse", "new"}, {"--like-fuse", "new-named"}, {"new-named"}}) {
        SCOPED_TRACE(way.join(' ').toStdString());
        const QStringList target = {path("new.zun"), size};
        QProcess cut_short;
        start_held_writer(cut_short, way + target);
        cut_short.kill();
        cut_short.waitForFinished(60000);
        const QStringList left = entries();
        ASSERT_EQ(left.size(), 1);
        ASSERT_TRUE(left[0].startsWith(".zuna-")) << left[0].toStdString();

        if (way.contains("--like-fuse")) {
            write("new.zun", "");  // the reservation it would have made next
            EXPECT_EQ(run_writer(QStringList{"--fill=x"} + way + target), 1);
            EXPECT_EQ(read("new.zun"), "");
            ASSERT_TRUE(QFile::remove(path("new.zun")));
        }
        EXPECT_EQ(run_writer(QStringList{"--fill=x"} + way + target), 0);
        EXPECT_EQ(read("new.zun"), QByteArray(New_Bytes.size(), 'x'));
        set_mode("new.zun", 0644);
        EXPECT_TRUE(replace_file(path("new.zun"), Old_Bytes));
        EXPECT_EQ(entries(), left + QStringList{"new.zun"});
        EXPECT_EQ(read(left[0]), New_Bytes);
        ASSERT_TRUE(QFile::remove(path(left[0])));
        ASSERT_TRUE(QFile::remove(path("new.zun")));
    }
}

// While a save on a FAT stick through FUSE waits between reserving its name
// and renaming its whole file over it, the user may do what a save cut short
// there asks for: delete the empty file and give a whole hidden one its name.
// The save's rename then fails, and the file the user put there stays.
TEST_F(File_Io, ASaveWhoseRenameFailsRemovesOnlyItsOwnReservation)
{
    QProcess writer;
    start_held_writer(writer, {"--like-fuse", "new", path("new.zun"), QString::number(New_Bytes.size())},
                      "--hold-at-rename");
    const QStringList names = entries();
    ASSERT_EQ(names.size(), 2);
    ASSERT_EQ(names[1], "new.zun");
    EXPECT_EQ(read("new.zun"), "");
    ASSERT_TRUE(QFile::remove(path("new.zun")));
    ASSERT_TRUE(QFile::rename(path(names[0]), path("new.zun")));
    EXPECT_EQ(let_go_on(writer), 1);
    EXPECT_EQ(read("new.zun"), New_Bytes);
    EXPECT_EQ(entries(), QStringList({"new.zun"}));
}

// Two writers of one name at once: the first is held at the sync of its
// whole bytes, the second comes and is held there too, then the first goes
// on and the second is killed. The writer that reports success finds its own
// bytes at the name. The next replace of the name removes the killed
// writer's temporary, as the old file is whole beside it; a new file's save
// keeps it, as it may be the only copy of its bytes: also without privileges
// and where a lock needs a file opened for writing (NFS).
TEST_F(File_Io, TwoWritersOfOneNameNeverMix)
{
    const QString size = QString::number(New_Bytes.size());
    for (const QStringList& way : {QStringList{"replace"}, {"new-named"}, {"--like-fuse", "new"}}) {
        SCOPED_TRACE(way.join(' ').toStdString());
        QFile::remove(path("Set.ini"));
        if (way.contains("replace"))
            write("Set.ini", Old_Bytes);
        const QStringList target = {path("Set.ini"), size};
        QProcess first;
        QProcess second;
        start_held_writer(first, QStringList{"--fill=a"} + way + target);
        start_held_writer(second, QStringList{"--fill=b"} + way + target);
        EXPECT_EQ(let_go_on(first), 0);
        second.kill();
        second.waitForFinished(60000);
        EXPECT_EQ(read("Set.ini"), QByteArray(New_Bytes.size(), 'a'));

        const QStringList left = temporaries();
        ASSERT_EQ(left.size(), 1);
        // A new file's save is refused while its name is taken.
        const QStringList next = QStringList{"--like-nfs", "--without-privileges"} + way + target;
        if (!way.contains("replace")) {
            EXPECT_EQ(run_writer(next), 1);
            ASSERT_TRUE(QFile::remove(path("Set.ini")));
        }
        EXPECT_EQ(run_writer(next), 0);
        if (way.contains("replace")) {
            EXPECT_EQ(entries(), QStringList({"Set.ini"}));
        } else {
            EXPECT_EQ(entries(), left + QStringList{"Set.ini"});
            EXPECT_EQ(read(left[0]), QByteArray(New_Bytes.size(), 'b'));
            ASSERT_TRUE(QFile::remove(path(left[0])));
        }
    }
}

// A name as long as a name may be (255 bytes: 127 Cyrillic letters and a
// dot) is written new and replaced like any other.
TEST_F(File_Io, TheLongestNameIsWrittenAndReplaced)
{
    const QString name = QString(127, QChar(0x0416)) + '.';
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    for (const auto& write_new : {write_new_file, write_new_file_named}) {
        ASSERT_TRUE(write_new(path(name), Old_Bytes, New_File_Access::Writable));
        ASSERT_TRUE(replace_file(path(name), New_Bytes));
        EXPECT_EQ(read(name), New_Bytes);
        EXPECT_EQ(entries(), QStringList({name}));
        ASSERT_TRUE(QFile::remove(path(name)));
    }
}

// Nothing longer than a read takes is written, whichever way: the program
// would never read it back. The longest it reads is written and read back.
TEST_F(File_Io, NothingLongerThanAReadTakesIsWritten)
{
    write("Set.ini", Old_Bytes);
    const QByteArray too_long(Max_Read_Size + 1, 'n');
    EXPECT_FALSE(replace_file(path("Set.ini"), too_long));
    EXPECT_FALSE(replace_file(path("Protocol.dat"), too_long));
    EXPECT_FALSE(write_new_file(path("new.zun"), too_long, New_File_Access::Read_Only));
    EXPECT_FALSE(write_new_file_named(path("new.zun"), too_long, New_File_Access::Read_Only));
    EXPECT_EQ(read("Set.ini"), Old_Bytes);
    EXPECT_EQ(entries(), QStringList({"Set.ini"}));

    ASSERT_TRUE(replace_file(path("Set.ini"), too_long.first(Max_Read_Size)));
    const std::optional<QByteArray> longest = read_whole_file(path("Set.ini"));
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->size(), Max_Read_Size);
}

// What permissions refuse is refused before anything is made, and what was
// there stays as it was.
TEST_F(File_Io, WhatPermissionsRefuseIsLeftAsItWas)
{
    if (ran_without_file_privileges())
        return;

    write("unreadable.ini", Old_Bytes);
    set_mode("unreadable.ini", 0200);
    const File_Read unreadable = read_file(path("unreadable.ini"));
    EXPECT_EQ(unreadable.bytes, std::nullopt);
    EXPECT_TRUE(unreadable.unreadable());

    write("Set.ini", Old_Bytes);
    set_mode("Set.ini", 0444);
    EXPECT_FALSE(replace_file(path("Set.ini"), New_Bytes));
    EXPECT_EQ(read("Set.ini"), Old_Bytes);
    EXPECT_EQ(mode("Set.ini"), mode_t(0444));
    EXPECT_EQ(entries(), QStringList({"Set.ini", "unreadable.ini"}));

    // A folder without write permission: no new files, and only a file this
    // user may write is written, where it lies.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    EXPECT_FALSE(replace_file(path("Set.ini"), New_Bytes));
    EXPECT_FALSE(write_new_file(path("new.zun"), New_Bytes, New_File_Access::Writable));
    EXPECT_FALSE(write_new_file_named(path("new.zun"), New_Bytes, New_File_Access::Writable));
    EXPECT_EQ(read("Set.ini"), Old_Bytes);
    EXPECT_EQ(entries(), QStringList({"Set.ini", "unreadable.ini"}));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
}

// A file this user may write in a folder this user may not write (a program
// folder an administrator installed) is written in place, also through a
// link from elsewhere, and keeps its owner and permissions.
TEST_F(File_Io, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    if (ran_without_file_privileges())
        return;
    put_in_program_folder(Old_Bytes);
    ASSERT_TRUE(QFile::link(path("program/Set.ini"), path("link.ini")));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path("program/Set.ini")).constData(), &before), 0);
    for (const QByteArray& bytes : {New_Bytes, QByteArray("short\r\n")}) {
        for (const char* name : {"program/Set.ini", "link.ini"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(replace_file(path(name), bytes));
            EXPECT_EQ(read("program/Set.ini"), bytes);
        }
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path("program/Set.ini")).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(entries("program"), QStringList({"Set.ini"}));
}

// A save in place that the kernel refuses part-way (a file-size limit here,
// as a full disk would) puts the old bytes back, cut to their old length,
// before it reports the failure: also where the file system reserves no room
// beforehand (FAT through FUSE), and where the new bytes are the shorter.
// New bytes written whole whose sync is refused give way to every old byte,
// also the tail past the shorter new ones.
TEST_F(File_Io, AnInPlaceWriteRefusedPartWayLeavesTheOldFileByteForByte)
{
    const struct {
        const char* name;
        QByteArray old_bytes;
        qsizetype size;
        QStringList options;
    } cases[] = {
        {"longer", Old_Bytes, New_Bytes.size(), {}},
        {"longer, no room reserved", Old_Bytes, New_Bytes.size(), {"--like-fuse"}},
        {"shorter", QByteArray(8192, 'o'), 6144, {}},
        {"shorter, sync refused", QByteArray(8192, 'o'), 100, {"--fail-sync"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put_in_program_folder(c.old_bytes);
        const QStringList limit = c.options.contains("--fail-sync") ? QStringList() : QStringList{"4096"};
        EXPECT_EQ(run_writer(QStringList{"--without-privileges"} + c.options +
                             QStringList{"replace", path("program/Set.ini"), QString::number(c.size)} + limit),
                  1);
        EXPECT_EQ(read("program/Set.ini"), c.old_bytes);
        EXPECT_EQ(entries("program"), QStringList({"Set.ini"}));
    }
}

// While another program holds a file's lock (a backup tool, a stuck second
// Zuna), a save in place gives up within seconds, and a read gives nothing
// rather than what may be a save part-way; the file stays as it was.
TEST_F(File_Io, AHeldLockIsWaitedForOnlySeconds)
{
    put_in_program_folder(Old_Bytes);
    const int held = ::open(QFile::encodeName(path("program/Set.ini")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(run_writer({"--without-privileges", "replace", path("program/Set.ini"), "100"}), 1);
    // Only "not for ever": far below the minute a writer is waited for.
    EXPECT_LT(timer.elapsed(), 30000);
    // A lock held for a moment (another reader) is waited for, not refused.
    timer.start();
    EXPECT_TRUE(read_file(path("program/Set.ini")).unreadable());
    EXPECT_GE(timer.elapsed(), 1000);
    ::close(held);
    EXPECT_EQ(read("program/Set.ini"), Old_Bytes);
}

// A save in place and a save by rename of one file at once: the first is
// held at the sync of its bytes in the old file while the second renames its
// own file over the name. The first must not report success: its bytes are
// no longer at the name.
TEST_F(File_Io, AWriterInPlaceWhoseFileLostItsNameReportsFailure)
{
    put_in_program_folder(Old_Bytes);
    const QStringList target = {"replace", path("program/Set.ini"), QString::number(New_Bytes.size())};
    QProcess in_place;
    start_held_writer(in_place, QStringList{"--without-privileges", "--fill=a"} + target);
    set_mode("program", 0755);  // now the folder takes the second writer's file
    EXPECT_EQ(run_writer(QStringList{"--without-privileges", "--fill=b"} + target), 0);
    EXPECT_EQ(let_go_on(in_place), 1);
    EXPECT_EQ(read("program/Set.ini"), QByteArray(New_Bytes.size(), 'b'));
    EXPECT_EQ(entries("program"), QStringList({"Set.ini"}));
}

// A temporary whose lock another holds all through the wait (a writer that
// found it unlocked and is about to remove it, or a stuck program) is given
// up and removed: the save fails and leaves nothing of its own.
TEST_F(File_Io, ATemporaryWhoseLockIsHeldIsGivenUpAndRemoved)
{
    write("Set.ini", Old_Bytes);
    QProcess writer;
    start_held_writer(writer, {"replace", path("Set.ini"), QString::number(New_Bytes.size())}, "--hold-after-create");
    const QStringList names = entries();
    ASSERT_EQ(names.size(), 2);
    const int held = ::open(QFile::encodeName(path(names[0])).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(let_go_on(writer), 1);
    ::close(held);
    EXPECT_EQ(read("Set.ini"), Old_Bytes);
    EXPECT_EQ(entries(), QStringList({"Set.ini"}));
}

// Whoever replaces a file that another account owns, it keeps its owner and
// group: given to the new file where the writer may, else written in place.
TEST_F(File_Io, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another account";
    const uid_t owner = 4321;
    const gid_t group = 4322;
    for (const bool privileged : {true, false}) {
        SCOPED_TRACE(privileged ? "with privileges" : "without privileges");
        write("Set.ini", Old_Bytes);
        ASSERT_EQ(::chown(QFile::encodeName(path("Set.ini")).constData(), owner, group), 0);
        set_mode("Set.ini", 0666);
        QStringList arguments = {"replace", path("Set.ini"), QString::number(New_Bytes.size())};
        if (!privileged)
            arguments.prepend("--without-privileges");
        ASSERT_EQ(run_writer(arguments), 0);
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path("Set.ini")).constData(), &after), 0);
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_EQ(read("Set.ini"), New_Bytes);
        EXPECT_EQ(entries(), QStringList({"Set.ini"}));
    }
}

// The bytes of a POSIX access control list as the kernel keeps it in an
// attribute: a version, then entries of tag, permissions and id, sorted by
// tag and id.
enum Acl_Tag : quint16 { User_Obj = 0x01, User = 0x02, Group_Obj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
constexpr quint32 No_Id = 0xffffffff;

QByteArray access_control_list(std::initializer_list<std::tuple<Acl_Tag, quint16, quint32>> entries)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(2, bytes.data());
    for (const auto& [tag, permissions, id] : entries) {
        char entry[8];
        qToLittleEndian<quint16>(tag, entry);
        qToLittleEndian<quint16>(permissions, entry + 2);
        qToLittleEndian<quint32>(id, entry + 4);
        bytes.append(entry, sizeof entry);
    }
    return bytes;
}

constexpr char Access_List[] = "system.posix_acl_access";

// The file's access control list; none when it has only its mode.
std::optional<QByteArray> access_control_list_of(const QString& path)
{
    QByteArray list(1024, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), Access_List, list.data(), list.size());
    if (size < 0)
        return std::nullopt;
    list.truncate(size);
    return list;
}

// A replaced file keeps its access control list, and takes none that its
// folder gives new files: who may read or write it stays as it was.
TEST_F(File_Io, AReplacedFileKeepsItsAccessControlList)
{
    write("Set.ini", Old_Bytes);
    set_mode("Set.ini", 0640);
    const QByteArray list = access_control_list(
        {{User_Obj, 6, No_Id}, {Group_Obj, 4, No_Id}, {Group, 6, 4323}, {Mask, 6, No_Id}, {Other, 0, No_Id}});
    if (::setxattr(QFile::encodeName(path("Set.ini")).constData(), Access_List, list.constData(), size_t(list.size()),
                   0) != 0) {
        ASSERT_EQ(errno, EOPNOTSUPP);
        GTEST_SKIP() << "the test's file system keeps no access control lists";
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    write("shared/Set.ini", Old_Bytes);
    const QByteArray for_new_files = access_control_list(
        {{User_Obj, 7, No_Id}, {User, 7, 4321}, {Group_Obj, 5, No_Id}, {Mask, 7, No_Id}, {Other, 0, No_Id}});
    ASSERT_EQ(::setxattr(QFile::encodeName(path("shared")).constData(), "system.posix_acl_default",
                         for_new_files.constData(), size_t(for_new_files.size()), 0),
              0);

    for (const char* name : {"Set.ini", "shared/Set.ini"}) {
        SCOPED_TRACE(name);
        const mode_t mode_before = mode(name);
        const std::optional<QByteArray> list_before = access_control_list_of(path(name));
        ASSERT_TRUE(replace_file(path(name), New_Bytes));
        EXPECT_EQ(read(name), New_Bytes);
        EXPECT_EQ(mode(name), mode_before);
        EXPECT_EQ(access_control_list_of(path(name)), list_before);
    }
}

// The temporary file that replaces a file is never more open than its
// owner's part of the file's permissions until its bytes are whole, neither
// right after it is made nor at the sync of its bytes: whoever opens it then
// keeps a way to the bytes written into it later. Only then does it get all
// of the old file's permissions.
TEST_F(File_Io, TheTemporaryOfAReplacedFileIsOpenToItsOwnerAloneUntilItIsWhole)
{
    for (const char* hold : {"--hold-after-create", "--hold"}) {
        SCOPED_TRACE(hold);
        write("Set.ini", Old_Bytes);
        set_mode("Set.ini", 0660);
        QProcess writer;
        start_held_writer(writer, {"replace", path("Set.ini"), QString::number(New_Bytes.size())}, hold);
        const QStringList names = entries();
        ASSERT_EQ(names.size(), 2);
        ASSERT_TRUE(names[0].startsWith(".zuna-"));
        EXPECT_EQ(mode(names[0]), mode_t(0600));
        EXPECT_EQ(let_go_on(writer), 0);
        EXPECT_EQ(read("Set.ini"), New_Bytes);
        EXPECT_EQ(mode("Set.ini"), mode_t(0660));
    }
}

// A new file is open to its owner alone until its bytes are whole, neither
// right after it is made nor at the sync of its bytes, also under a umask
// that opens files to the group (accounts that share a group): a group
// member who opened it then would keep a way to the bytes written later.
// Once whole, it has what the umask gives (read-only for a result), or, in a
// folder with a default access control list, what the folder gives a file
// made there.
TEST_F(File_Io, ANewFileIsOpenToItsOwnerAloneUntilItIsWhole)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    const QByteArray for_new_files = access_control_list(
        {{User_Obj, 7, No_Id}, {User, 7, 4321}, {Group_Obj, 5, No_Id}, {Mask, 7, No_Id}, {Other, 0, No_Id}});
    const bool lists_kept = ::setxattr(QFile::encodeName(path("shared")).constData(), "system.posix_acl_default",
                                       for_new_files.constData(), size_t(for_new_files.size()), 0) == 0;
    // What the shared folder gives a file made there with read and write for all.
    const int made = ::open(QFile::encodeName(path("shared/made")).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(made, 0);
    ::close(made);

    const QString size = QString::number(New_Bytes.size());
    const struct {
        const char* folder;
        mode_t umask;
    } cases[] = {{".", 002}, {".", 077}, {"shared", 002}};
    for (const auto& c : cases) {
        const bool shared = QString(c.folder) == "shared";
        if (shared && !lists_kept)
            continue;
        for (const QStringList& way : {QStringList{"replace"}, {"new-named"}, {"--like-fuse", "new"}}) {
            for (const char* hold : {"--hold-after-create", "--hold"}) {
                SCOPED_TRACE(QString("%1, umask %2: %3 %4")
                                 .arg(c.folder, QString::number(c.umask, 8), way.join(' '), hold)
                                 .toStdString());
                const QString name = QString(c.folder) + "/result";
                QProcess writer;
                start_held_writer(writer,
                                  QStringList{"--umask=" + QString::number(c.umask, 8)} + way +
                                      QStringList{path(name), size},
                                  hold);
                const QStringList made = temporaries(c.folder);
                ASSERT_EQ(made.size(), 1);
                EXPECT_EQ(mode(QString(c.folder) + '/' + made[0]), mode_t(0600));
                ASSERT_EQ(let_go_on(writer), 0);
                const mode_t meant = shared ? mode("shared/made") : 0666 & ~c.umask;
                EXPECT_EQ(mode(name), way.contains("replace") ? meant : meant & 0444);
                if (shared && way.contains("replace")) {
                    EXPECT_EQ(access_control_list_of(path(name)), access_control_list_of(path("shared/made")));
                }
                ASSERT_TRUE(QFile::remove(path(name)));
            }
        }
    }
}

// Only a regular file is replaced: a folder, a FIFO, a device, or a link to
// one of them stays as it is. The targets all lie in the test's folder, so
// that a writer that failed this could not replace a device of the system.
TEST_F(File_Io, ATargetThatIsNoRegularFileIsNotReplaced)
{
    const QByteArray fifo = QFile::encodeName(path("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray target = QFile::encodeName(path("Set.ini"));
    const struct {
        const char* kind;
        std::function<bool()> make;  // false: cannot be made here
    } targets[] = {
        {"folder", [&] { return ::mkdir(target.constData(), 0700) == 0; }},
        {"FIFO", [&] { return ::mkfifo(target.constData(), 0600) == 0; }},
        {"link to a FIFO", [&] { return ::symlink(fifo.constData(), target.constData()) == 0; }},
        {"loop of links", [&] { return ::symlink(target.constData(), target.constData()) == 0; }},
        // Only root may make a device node: the null device's numbers.
        {"character device", [&] { return ::mknod(target.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.kind);
        if (!t.make())
            continue;
        struct stat before {};
        ASSERT_EQ(::lstat(target.constData(), &before), 0);
        EXPECT_FALSE(replace_file(path("Set.ini"), New_Bytes));
        struct stat after {};
        ASSERT_EQ(::lstat(target.constData(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(entries(), QStringList({"Set.ini", "fifo"}));
        ASSERT_EQ(::remove(target.constData()), 0);
    }
}

TEST_F(File_Io, ReadGivesRegularFilesWholeAndTellsMissingFromUnreadable)
{
    write("Set.ini", Old_Bytes);
    ASSERT_TRUE(QFile::link(path("Set.ini"), path("link.ini")));
    ASSERT_TRUE(QFile::link(path("nowhere.ini"), path("dangling.ini")));
    EXPECT_EQ(read_whole_file(path("Set.ini")), Old_Bytes);
    EXPECT_EQ(read_whole_file(path("link.ini")), Old_Bytes);
    for (const char* missing : {"missing.ini", "dangling.ini"}) {
        const File_Read read = read_file(path(missing));
        EXPECT_EQ(read.bytes, std::nullopt) << missing;
        EXPECT_TRUE(read.missing) << missing;
    }

    for (const Odd_Kind kind : Odd_Kinds) {
        SCOPED_TRACE(odd_kind_name(kind));
        const QString odd = path(QString("odd%1").arg(int(kind)));
        make_odd_file(kind, odd);
        const File_Read read = read_file(odd);
        EXPECT_EQ(read.bytes, std::nullopt);
        EXPECT_TRUE(read.unreadable());
    }
}

// Appending opens the file at the name or makes one where nothing is, also
// when several programs make it at one moment (two starts and their log);
// a link that leads nowhere is not followed to make a file.
TEST_F(File_Io, AppendOpensTheFileOrMakesOneNeverThroughALinkToNothing)
{
    ASSERT_TRUE(QFile::link(path("nowhere.log"), path("dangling.log")));
    EXPECT_EQ(open_for_append(path("dangling.log")), nullptr);
    EXPECT_EQ(entries(), QStringList({"dangling.log"}));

    constexpr int Starts = 4;
    for (int round = 0; round < 200; ++round) {
        const QString log = path(QString("Zuna%1.log").arg(round));
        std::atomic<int> ready = 0;
        std::atomic<int> opened = 0;
        std::vector<std::thread> starts;
        for (int start = 0; start < Starts; ++start) {
            starts.emplace_back([&] {
                ++ready;
                while (ready < Starts) {
                }
                if (std::FILE* file = open_for_append(log)) {
                    ++opened;
                    std::fclose(file);
                }
            });
        }
        for (std::thread& start : starts)
            start.join();
        ASSERT_EQ(opened, Starts) << "round " << round;
    }
}

// A name that leads to a FIFO or a device is never opened, neither to read it
// nor to append to it: opening a serial port raises its control lines.
TEST_F(File_Io, ANameLeadingToAFifoOrADeviceIsNeverOpened)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QByteArray terminal = ::ptsname(master);
    const QByteArray fifo = QFile::encodeName(path("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(terminal), path("port.ini")));
    ASSERT_TRUE(QFile::link(path("fifo"), path("fifo.ini")));

    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(::inotify_add_watch(opens, terminal.constData(), IN_OPEN), 0);
    ASSERT_GE(::inotify_add_watch(opens, fifo.constData(), IN_OPEN), 0);
    for (const char* name : {"port.ini", "fifo.ini", "fifo"}) {
        EXPECT_TRUE(read_file(path(name)).unreadable()) << name;
        EXPECT_EQ(open_for_append(path(name)), nullptr) << name;
    }
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_LT(::read(opens, event, sizeof event), 0) << "a FIFO or a terminal was opened";
    ::close(opens);
    ::close(master);
}

// A file that leads to a terminal never becomes the program's controlling
// terminal when it is read or opened for appending.
TEST_F(File_Io, ATerminalAtAFileNameIsNotTaken)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(::ptsname(master)), path("Zuna.log")));
    for (const char* way : {"read", "append"})
        EXPECT_EQ(run_writer({way, path("Zuna.log")}), 0) << way;
    ::close(master);
}

} // namespace
