// Some lab shells and job managers start programs under a file-size limit
// (ulimit -f). A settings save at close that reaches it must fail as a full
// disk does: the program says "Error output", closes by itself, and Set.ini
// keeps every old byte, whether a new file was to replace it or, where the
// program's folder takes no new file, it was written where it lies.
#include "file_privileges.h"
#include "program_copy.h"

#include <csignal>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// Below the starter settings' length, above where a new operator changes them.
constexpr rlim_t Limit = 200;

QByteArray starter_settings()
{
    QFile starter(ZUNA_STARTER_SET_INI);
    return starter.open(QIODevice::ReadOnly) ? starter.readAll() : QByteArray();
}

// In the started program: the limit as a shell sets it, with the signal's
// default action (which ends a program that does not ignore it), and, for a
// folder that takes no new file, no privilege over files, also after exec.
void limit_file_size(bool without_privileges)
{
    const rlimit limit{Limit, Limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
        ::_exit(126);
    if (without_privileges && holds_file_privileges() &&
        (::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) != 0 || !give_up_privileges()))
        ::_exit(126);
}

class Settings_Save_Under_File_Size_Limit : public Program_Copy, public ::testing::WithParamInterface<bool> {
protected:
    bool in_place() const { return GetParam(); }

    void TearDown() override
    {
        ::chmod(copy_folder, 0700);
        Program_Copy::TearDown();
    }
};

TEST_P(Settings_Save_Under_File_Size_Limit, FailsSaysSoAndKeepsTheOldSettings)
{
    const QByteArray settings = starter_settings();
    ASSERT_GT(settings.size(), qsizetype(Limit));
    install_copy(ZUNA_SCRIPTED, "zuna");
    QFile set_ini(QFile::decodeName(copy_folder + "/Set.ini"));
    ASSERT_TRUE(set_ini.open(QIODevice::WriteOnly));
    ASSERT_EQ(set_ini.write(settings), settings.size());
    set_ini.close();
    if (in_place())
        ASSERT_EQ(::chmod(copy_folder, 0555), 0);

    QProcessEnvironment save;
    save.insert("ZUNA_SCRIPTED_SAVE_NEW_OPERATOR", "1");
    const bool without_privileges = in_place();
    start_copy(save, [without_privileges] { limit_file_size(without_privileges); });
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not close";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), "Zuna|Error output\n");

    ASSERT_TRUE(set_ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(set_ini.readAll(), settings);
    for (const QByteArray& name : entries(copy_folder))
        EXPECT_FALSE(name.startsWith(".zuna-")) << name.constData();
}

INSTANTIATE_TEST_SUITE_P(ByANewFileOrInPlace, Settings_Save_Under_File_Size_Limit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InPlace" : "ByANewFile";
                         });

} // namespace
