#include "platform/program/program_folder.h"

#include "app/set_ini.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(ProgramFolder, FolderOfTheExecutableKeepsItsBytesOrIsRefused)
{
    const struct {
        QByteArray executable;
        std::optional<QString> folder;
    } cases[] = {
        {"/opt/zuna/zuna", QString("/opt/zuna/")},
        {"/opt/\xD0\x97\xD1\x83\xD0\xBD\xD0\xB0 1/zuna", QString::fromUtf8("/opt/Зуна 1/")},
        {"/zuna", QString("/")},
        {"/opt/zuna\xFF/zuna", std::nullopt},     // not valid UTF-8
        {"/opt/\xC0\xAF/zuna", std::nullopt},      // an overlong "/"
        {"zuna", std::nullopt},                    // not absolute
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable.toHex().toStdString());
        EXPECT_EQ(folder_of_executable(c.executable), c.folder);
    }
    EXPECT_EQ(program_folder(), QCoreApplication::applicationDirPath() + '/');
}

// Names in raw bytes: Qt's paths cannot hold a folder named with 0xFF.
class Program_Copy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        root = QFile::encodeName(base.path());
        ASSERT_EQ(::mkdir(root + "/temp", 0700), 0);
        ASSERT_EQ(::mkdir(root + "/work", 0700), 0);
        for (const char* name : {"/Set.ini", "/Protocol.dat", "/Zuna.log"})
            in_root_before.push_back(::access(name, F_OK) == 0);
    }

    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        // QTemporaryDir cannot name what lies in a folder named with 0xFF.
        for (const QByteArray& name : entries(copy_folder))
            ::unlink(copy_folder + '/' + name);
        ::rmdir(copy_folder);
    }

    // Copies `program` into a new folder `folder`.
    void install_copy(const char* program, const QByteArray& folder)
    {
        copy_folder = root + '/' + folder;
        ASSERT_EQ(::mkdir(copy_folder, 0700), 0);
        const QByteArray copy = copy_folder + "/zuna";
        QFile source(program);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const int fd = ::open(copy, O_WRONLY | O_CREAT | O_EXCL, 0700);
        ASSERT_GE(fd, 0);
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
        ASSERT_TRUE(written);
    }

    // Starts the copy through a link of a plain name (the link is followed to
    // the copy's own folder), with a temporary folder of its own for the
    // single-instance lock and another folder as its working folder.
    void start_copy()
    {
        ASSERT_EQ(::symlink(copy_folder + "/zuna", root + "/launch"), 0);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", QFile::decodeName(root + "/temp"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QFile::decodeName(root + "/work"));
        process.start(QFile::decodeName(root + "/launch"));
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // The names in a folder given by its bytes.
    static std::vector<QByteArray> entries(const QByteArray& folder)
    {
        std::vector<QByteArray> names;
        if (DIR* dir = ::opendir(folder)) {
            while (const dirent* entry = ::readdir(dir))
                if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    void expect_root_and_working_folder_untouched() const
    {
        const char* names[] = {"/Set.ini", "/Protocol.dat", "/Zuna.log"};
        for (size_t n = 0; n < 3; ++n)
            EXPECT_EQ(::access(names[n], F_OK) == 0, in_root_before[n]) << names[n];
        EXPECT_TRUE(entries(root + "/work").empty());
    }

    QTemporaryDir base;
    QByteArray root;
    QByteArray copy_folder;
    QProcess process;
    std::vector<bool> in_root_before;
};

TEST_F(Program_Copy, InAFolderNamedWithANonUtf8ByteItSaysSoAndTouchesNoFile)
{
    install_copy(ZUNA_SCRIPTED, "zuna\xFF");
    start_copy();
    ASSERT_TRUE(process.waitForFinished(30000)) << "the copy went on";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QStringList boxes = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Zuna|Не удается определить папку программы")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("The program's folder cannot be determined"));
    EXPECT_EQ(entries(root + "/zuna\xFF"), std::vector<QByteArray>({"zuna"}));
    expect_root_and_working_folder_untouched();
}

TEST_F(Program_Copy, InAFolderWithAUtf8NameItKeepsItsFilesThere)
{
    install_copy(ZUNA_EXECUTABLE, QString::fromUtf8("Зуна ü").toUtf8());
    QFile settings(QFile::decodeName(copy_folder + "/Set.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(set_ini_bytes(Global_Data{}));
    settings.close();
    start_copy();

    // The log is opened once the settings were read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::access(copy_folder + "/Zuna.log", F_OK) != 0 && std::chrono::steady_clock::now() < deadline
           && process.state() == QProcess::Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::access(copy_folder + "/Zuna.log", F_OK), 0);
    EXPECT_EQ(process.state(), QProcess::Running);
    expect_root_and_working_folder_untouched();
}

} // namespace
