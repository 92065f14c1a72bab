#include "platform/file_io.h"

#include "file_size_limit.h"
#include "odd_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

class File_Io : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

// The exit code of `work` run in a child process: whatever the child does to
// its limits stays with it.
int in_child(const std::function<int()>& work)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

const QByteArray Old_Bytes = "old settings\r\n";
const QByteArray New_Bytes(64 * 1024, 'n');

TEST_F(File_Io, ReplaceWritesTheNewBytesKeepsPermissionsAndLeavesNoOtherFile)
{
    write("Set.ini", Old_Bytes);
    QFile::setPermissions(path("Set.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const auto permissions = QFile::permissions(path("Set.ini"));
    ASSERT_TRUE(replace_file(path("Set.ini"), New_Bytes));
    EXPECT_EQ(read("Set.ini"), New_Bytes);
    EXPECT_EQ(QFile::permissions(path("Set.ini")), permissions);
    EXPECT_TRUE(replace_file(path("Protocol.dat"), {}));  // a new, empty file
    EXPECT_EQ(read("Protocol.dat"), "");
    EXPECT_EQ(entries(), QStringList({"Protocol.dat", "Set.ini"}));
}

TEST_F(File_Io, ReplaceThroughALinkReplacesTheLinkedFile)
{
    write("real.ini", Old_Bytes);
    ASSERT_TRUE(QFile::link(path("real.ini"), path("Set.ini")));
    ASSERT_TRUE(replace_file(path("Set.ini"), New_Bytes));
    EXPECT_TRUE(QFileInfo(path("Set.ini")).isSymLink());
    EXPECT_EQ(read("real.ini"), New_Bytes);
}

// The kernel refuses the write part-way: the old file stays byte for byte,
// no temporary file is left, and the failure is reported.
TEST_F(File_Io, WriteRefusedPartWayKeepsTheOldFile)
{
    write("Set.ini", Old_Bytes);
    // A small file is refused when it is flushed, a large one while written.
    for (const qsizetype size : {qsizetype(100), New_Bytes.size()}) {
        const int replaced = in_child([&] {
            File_Size_Limit limit(rlim_t(size / 2));
            return replace_file(path("Set.ini"), New_Bytes.left(size)) ? 0 : 1;
        });
        EXPECT_EQ(replaced, 1) << size;
        EXPECT_EQ(read("Set.ini"), Old_Bytes) << size;
    }

    const int created = in_child([&] {
        File_Size_Limit limit(4096);
        return write_new_file(path("new.zun"), New_Bytes) ? 0 : 1;
    });
    EXPECT_EQ(created, 1);
    EXPECT_EQ(entries(), QStringList({"Set.ini"}));
}

TEST_F(File_Io, FolderWithoutWritePermissionKeepsTheOldFile)
{
    write("Set.ini", Old_Bytes);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool refused = ::access(QFile::encodeName(dir.path()).constData(), W_OK) != 0;
    const bool replaced = refused && replace_file(path("Set.ini"), New_Bytes);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!refused)
        GTEST_SKIP() << "this user may write into any folder";
    EXPECT_FALSE(replaced);
    EXPECT_EQ(read("Set.ini"), Old_Bytes);
    EXPECT_EQ(entries(), QStringList({"Set.ini"}));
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
        EXPECT_EQ(entries(), QStringList({"fifo", "Set.ini"}));
        ASSERT_EQ(::remove(target.constData()), 0);
    }
}

TEST_F(File_Io, ReadGivesRegularFilesWholeAndRefusesEveryOtherKind)
{
    write("Set.ini", Old_Bytes);
    ASSERT_TRUE(QFile::link(path("Set.ini"), path("link.ini")));
    EXPECT_EQ(read_whole_file(path("Set.ini")), Old_Bytes);
    EXPECT_EQ(read_whole_file(path("link.ini")), Old_Bytes);
    EXPECT_EQ(read_whole_file(path("missing.ini")), std::nullopt);

    for (const Odd_Kind kind : Odd_Kinds) {
        SCOPED_TRACE(odd_kind_name(kind));
        const QString odd = path(QString("odd%1").arg(int(kind)));
        make_odd_file(kind, odd);
        EXPECT_EQ(read_whole_file(odd), std::nullopt);
    }
}

} // namespace
