#pragma once
// A copy of the program in a folder of its own, started as a lab starts it,
// for tests that look at what the program does with its own folder.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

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
    // single-instance lock and another folder as its working folder; `in_child`
    // runs in the new process before the copy starts.
    void start_copy(const QProcessEnvironment& more = {}, const std::function<void()>& in_child = {})
    {
        ASSERT_EQ(::symlink(copy_folder + "/zuna", root + "/launch"), 0);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TMPDIR", QFile::decodeName(root + "/temp"));
        environment.insert(more);
        process.setProcessEnvironment(environment);
        if (in_child)
            process.setChildProcessModifier(in_child);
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
