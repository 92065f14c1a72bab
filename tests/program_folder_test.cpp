/*
 * Tests how the program finds its own folder. folder_of_executable takes the executable's path as
 * raw bytes and gives the folder with a trailing '/', or nothing when the path is not absolute or
 * not valid UTF-8. The Program_Copy tests run a real copy of the program from a folder with a 0xFF
 * byte in its name and from one with a UTF-8 name, and check where the copy's files end up.
 */
#include "platform/program/program_folder.h"

#include "app/set_ini.h"
#include "program_copy.h"

#include <QCoreApplication>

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
        // The path goes into the trace as hex, because bytes such as 0xFF or 0xC0 would not print
        // readably.
        SCOPED_TRACE(c.executable.toHex().toStdString());
        EXPECT_EQ(folder_of_executable(c.executable), c.folder);
    }
    EXPECT_EQ(program_folder(), QCoreApplication::applicationDirPath() + '/');
}

TEST_F(Program_Copy, InAFolderNamedWithANonUtf8ByteItSaysSoAndTouchesNoFile)
{
    install_copy(ZUNA_SCRIPTED, "zuna\xFF");
    start_copy();
    ASSERT_TRUE(process.waitForFinished(30000)) << "the copy went on";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    // The test reads each non-empty line of standard output as one shown box, and expects exactly
    // one, in both languages.
    const QStringList boxes = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Zuna|Не удается определить папку программы")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("The program's folder cannot be determined"));
    // The folder holds only the copied program, so no settings, protocol or log file was created
    // beside it.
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
    // The wait ends when the log appears, when time runs out or when the process exits; the two
    // checks below then tell which of these happened.
    while (::access(copy_folder + "/Zuna.log", F_OK) != 0 && std::chrono::steady_clock::now() < deadline
           && process.state() == QProcess::Running)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::access(copy_folder + "/Zuna.log", F_OK), 0);
    EXPECT_EQ(process.state(), QProcess::Running);
    expect_root_and_working_folder_untouched();
}

} // namespace
