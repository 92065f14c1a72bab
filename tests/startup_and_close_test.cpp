/*
 * Tests what the main window does at start-up and at close with the settings file Set.ini, the
 * operators' list Protocol.dat and the log Zuna.log in the program folder: which boxes appear,
 * what is written, and which files stay byte for byte. Each test writes files through the fixture,
 * creates a Dialog_Script before showing the form so it records every box and supplies queued
 * answers, changes globals or form fields, then closes. Loops call SetUp again for a fresh window
 * per case. The LogFile tests call open_log_file directly in temporary folders.
 */
#include "app/log_file.h"
#include "app/set_ini.h"
#include "file_size_limit.h"
#include "main_form_fixture.h"
#include "odd_files.h"
#include "platform/widgets/message_boxes.h"
#include "platform/text/date_time_format.h"
#include "platform/widgets/status_bar.h"
#include "without_file_privileges.h"

#include <sys/stat.h>

#include <QDir>

namespace {

Global_Data stored_settings()
{
    Global_Data d;
    // Every list value ends in CRLF, as the settings writer stores it.
    d.Test = "HBV\r\n";
    d.Operator = "Ivanov\r\n";
    d.Dir = "/results/\r\n";
    d.Lim = "1.5\r\n3.0\r\n1.2\r\n3.0\r\n0\r\n0\r\n0\r\n0\r\n";
    d.Channel_Types = "a4\r\n";
    d.Lim_Def = "1.5\r\n3.0\r\n1.2\r\n";
    d.Result_Colors = {0x0000FF, 0x00FF00, 0x00FFFF, 0x808080, 0xC0C0C0, 0x112233, 0x445566};
    d.Font_Result = "Times New Roman\r\n10\r\n0\r\nfsBold\r\n";
    d.Font_Application = "Liberation Serif\r\n9\r\n0\r\nfsBold\r\n";
    d.Err_fon = 15;
    return d;
}

const Shown_Box& only_box(const Dialog_Script& script)
{
    // This records a failure rather than stopping, and still returns the first box shown.
    EXPECT_EQ(script.shown().size(), 1u);
    return script.shown().at(0);
}

} // namespace

using StartupAndClose = Main_Form_Test;

TEST_F(StartupAndClose, MissingSettingsFileStopsAfterTheOperatorsList)
{
    write("Protocol.dat", "Ivanov 41\r\n");
    Dialog_Script script;
    form->show();

    const Shown_Box& box = only_box(script);
    EXPECT_EQ(box.kind, Box_Kind::Plain);
    EXPECT_EQ(box.text, " Error input");
    EXPECT_EQ(Protocol_Dat_Lines[0], "Ivanov 41");
    EXPECT_EQ(Log_File, nullptr);
    EXPECT_FALSE(QFile::exists(path("Zuna.log")));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());  // the border stays fixed

    form->close();
    EXPECT_FALSE(form->isVisible());
    // A run that never loaded settings asks nothing at close and writes no Set.ini.
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(path("Set.ini")));
}

TEST_F(StartupAndClose, UnchangedRunAsksNothingAndLeavesTheFilesAlone)
{
    const QByteArray settings = set_ini_bytes(stored_settings());
    write("Set.ini", settings);
    write("Protocol.dat", "Ivanov 41\r\nGone 3\r\n");
    Dialog_Script script;
    form->show();

    EXPECT_NE(Log_File, nullptr);
    EXPECT_TRUE(QFile::exists(path("Zuna.log")));
    EXPECT_EQ(form->StatusBar->Panel_Text(4), "Zuna v4.4i  (2.04.10   4.4.0.10)");
    EXPECT_EQ(form->Test, QStringList({"HBV"}));
    EXPECT_EQ(form->Fam_label->palette().color(QPalette::Window), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(form->Hex_label->palette().color(QPalette::Window), QColor(0x66, 0x55, 0x44));
    EXPECT_EQ(form->font().family(), "Liberation Serif");
    EXPECT_EQ(form->font().pointSize(), 9);
    EXPECT_TRUE(form->font().bold());
    EXPECT_LT(form->minimumSize().width(), form->maximumSize().width());

    // A limit changed and set back counts as unchanged, because close compares values rather than
    // noting edits.
    form->Lim[0] = "2.5";
    form->Lim[0] = "1.5";
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(read("Set.ini"), settings);
    EXPECT_EQ(read("Protocol.dat"), "Ivanov 41\r\nGone 3\r\n");
    // Close shuts the log it opened at start-up.
    EXPECT_EQ(Log_File, nullptr);
}

TEST_F(StartupAndClose, ChangedSettingsQuestionAndItsAnswers)
{
    const QByteArray settings = set_ini_bytes(stored_settings());
    write("Set.ini", settings);
    Dialog_Script script;
    form->show();
    // The global is changed after show, so close sees a difference from the loaded settings.
    Err_fon = 20;

    // Cancel keeps the window open and Set.ini untouched; the second close asks again and Yes
    // writes the stored settings with Err_fon 20.
    script.answer(IDCANCEL);
    form->close();
    EXPECT_TRUE(form->isVisible());
    const Shown_Box& box = only_box(script);
    EXPECT_EQ(box.caption, "Изменение настроек");
    EXPECT_EQ(box.text, "В ходе работы Вы поменяли существующие настройки!\r\nСохранить эти изменения?");
    EXPECT_EQ(box.buttons, QStringList({"Да", "Нет", "Отмена"}));
    EXPECT_EQ(box.icon, Box_Icon::Warning);
    EXPECT_EQ(read("Set.ini"), settings);

    script.answer(IDYES);
    form->close();
    EXPECT_FALSE(form->isVisible());
    Global_Data expected = stored_settings();
    expected.Err_fon = 20;
    EXPECT_EQ(read("Set.ini"), set_ini_bytes(expected));
}

TEST_F(StartupAndClose, EnglishQuestionAndNoLeavesTheFile)
{
    Global_Data english = stored_settings();
    english.Language = 1;
    const QByteArray settings = set_ini_bytes(english);
    write("Set.ini", settings);
    Dialog_Script script;
    form->show();
    // Adding an operator also counts as a change; Language 1 gives the English question, and No
    // closes without writing.
    form->Operator << "Petrov";

    script.answer(IDNO);
    form->close();
    EXPECT_FALSE(form->isVisible());
    const Shown_Box& box = only_box(script);
    EXPECT_EQ(box.kind, Box_Kind::Dialog);
    EXPECT_EQ(box.text, "Settings are changed! Save changes?");
    EXPECT_EQ(box.buttons, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(read("Set.ini"), settings);
}

TEST_F(StartupAndClose, UnwritableSettingsFileStillKeepsTheProtocolNumbers)
{
    write("Set.ini", set_ini_bytes(stored_settings()));
    Dialog_Script script;
    form->show();
    Err_fon = 20;
    Protocol_Dat_Lines[0] = "Ivanov 42";
    Protocol_Dat_Changed = 1;
    ASSERT_TRUE(QDir(App_Dir).mkdir("Set.ini.dir"));
    // The settings path now names a folder, so saving fails with "Error output"; the real Set.ini
    // keeps its bytes and Protocol.dat still gets the new number.
    Set_Ini_Path = path("Set.ini.dir");  // a folder cannot be replaced by a file

    script.answer(IDYES);
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].kind, Box_Kind::Plain);
    EXPECT_EQ(script.shown()[1].text, "Error output");
    EXPECT_EQ(read("Set.ini"), set_ini_bytes(stored_settings()));
    EXPECT_EQ(read("Protocol.dat"), "Ivanov 42\r\n");
    EXPECT_EQ(Log_File, nullptr);
}

// A full disk at close: the kernel refuses the writes part-way. Both files
// keep their old bytes; only the settings file's failure is reported.
TEST_F(StartupAndClose, FullDiskAtCloseKeepsSettingsAndProtocolNumbers)
{
    const QByteArray settings = set_ini_bytes(stored_settings());
    write("Set.ini", settings);
    write("Protocol.dat", "Ivanov 41\r\n");
    Dialog_Script script;
    form->show();
    Err_fon = 20;
    Protocol_Dat_Lines[0] = "Ivanov 42";
    Protocol_Dat_Changed = 1;

    script.answer(IDYES);
    {
        // The size limit lasts only for the close, so the reads that follow are not limited.
        File_Size_Limit full_disk(1);
        form->close();
    }
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].kind, Box_Kind::Plain);
    EXPECT_EQ(script.shown()[1].text, "Error output");
    EXPECT_EQ(read("Set.ini"), settings);
    EXPECT_EQ(read("Protocol.dat"), "Ivanov 41\r\n");
    // Hidden files are listed as well, so no temporary or partial file may remain beside the
    // three.
    EXPECT_EQ(QDir(App_Dir).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Protocol.dat", "Set.ini", "Zuna.log"}));
}

// A settings file or operators' list that is there but that this user may
// not read, or may not write, or that is no file it could read, is never
// replaced: settings the program never read must not give way to its empty
// start values. A missing settings file is written anew.
TEST_F(StartupAndClose, FilesItCouldNotReadOrMayNotWriteAreNeverReplaced)
{
    // The permission cases depend on file modes being enforced, so the test returns early when
    // ran_without_file_privileges() holds.
    if (ran_without_file_privileges())
        return;
    const QByteArray settings = set_ini_bytes(stored_settings());
    const QByteArray numbers = "op1 77\r\nop2 12\r\nop3 3\r\n";
    // Mode 0200 lets the owner write but not read; 0444 lets everyone read but nobody write.
    const auto set_mode = [](mode_t mode) {
        return [mode](const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); };
    };
    const auto make_odd = [](Odd_Kind kind) {
        return [kind](const QString& path) {
            QFile::remove(path);
            make_odd_file(kind, path);
        };
    };
    struct Case {
        std::string name;
        QString file;  // spoilt before start-up; the other one is readable
        std::function<void(const QString&)> spoil;
        QStringList boxes;  // plain boxes ("" for others) when a setting and a number changed and Yes saves
    };
    // Traced for the first case: start-up cannot read Set.ini (" Error input"), close asks the
    // settings question (a non-plain box, shown as ""), and Yes fails to save ("Error output").
    std::vector<Case> cases = {
        {"without read permission", "Set.ini", set_mode(0200), {" Error input", "", "Error output"}},
        {"without write permission", "Set.ini", set_mode(0444), {"", "Error output"}},
        {"without read permission", "Protocol.dat", set_mode(0200), {""}},
    };
    for (const Odd_Kind kind : Odd_Kinds)
        cases.push_back({odd_kind_name(kind), "Set.ini", make_odd(kind), {" Error input", "", "Error output"}});
    cases.push_back({"missing", "Set.ini", [](const QString& path) { QFile::remove(path); }, {" Error input", ""}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.name);
        SetUp();  // a fresh window for each case
        write("Set.ini", settings);
        write("Protocol.dat", numbers);
        c.spoil(path(c.file));
        const QByteArray file = QFile::encodeName(path(c.file));
        struct stat before {};
        // lstat examines the spoilt entry itself rather than anything it leads to; `there` is
        // false only for the missing case.
        const bool there = ::lstat(file.constData(), &before) == 0;

        Dialog_Script script;
        form->show();
        Err_fon = 21;
        form->Operator << "op3";
        Protocol_Dat_Lines[0] = "op3 8";
        Protocol_Dat_Changed = 1;
        script.answer(IDYES);
        form->close();

        EXPECT_FALSE(form->isVisible());
        QStringList shown;
        for (const Shown_Box& box : script.shown())
            shown << (box.kind == Box_Kind::Plain ? box.text : QString());
        EXPECT_EQ(shown, c.boxes);
        if (!there) {
            EXPECT_EQ(read_set_ini(read(c.file), Global_Data{})->Err_fon, 21);
            continue;
        }
        struct stat after {};
        ASSERT_EQ(::lstat(file.constData(), &after), 0);
        // The same inode, mode and size show the entry was neither renamed over nor rewritten.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        // Only small regular files are read back; 0600 restores the read access that 0200 took
        // away.
        if (S_ISREG(after.st_mode) && after.st_size < 1024) {
            ASSERT_EQ(::chmod(file.constData(), 0600), 0);
            EXPECT_EQ(read(c.file), c.file == "Set.ini" ? settings : numbers);
        }
        ::remove(file.constData());
    }
}

TEST_F(StartupAndClose, UnsavedResultsQuestionComesFirst)
{
    write("Set.ini", set_ini_bytes(stored_settings()));
    Dialog_Script script;
    form->show();
    Protocol_Created = Meas_Complete = 1;
    Res_Saved = 0;

    // Cancel, and then Yes followed by a cancelled save dialog, both leave the window open.
    for (int answer : {IDCANCEL, IDYES}) {
        script.answer(answer);
        if (answer == IDYES)
            script.answer(QString());  // Yes runs Save, whose dialog is cancelled here
        form->close();
        EXPECT_TRUE(form->isVisible()) << answer;
    }
    EXPECT_EQ(script.shown().at(0).text, "Вы не сохранили результаты детекции. Сохранить существующий протокол?");
    EXPECT_EQ(script.shown().at(0).caption, "Внимание");
    EXPECT_EQ(script.shown().at(0).icon, Box_Icon::Question);

    script.answer(IDNO);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Four boxes: the question answered Cancel, the question answered Yes, the save dialog, and
    // the question answered No.
    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[2].kind, Box_Kind::Save_File);
}

// The limits are read with the program's separator: a desktop whose own is
// neither "," nor "." (Arabic, Persian) keeps them as on a C desktop.
TEST_F(StartupAndClose, LimitsFollowTheProgramsSeparatorBeforeTheCopyIsTaken)
{
    const struct {
        char16_t desktop;
        uint8_t decimal_point;
        QStringList defaults;
    } cases[] = {
        {u',', 0, {"1,5", "3,0", "1,2"}},
        {u'.', 1, {"1.5", "3.0", "1.2"}},
        {0x066B, 1, {"1.5", "3.0", "1.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.desktop));
        SetUp();  // a fresh window for each case
        // The override comes before the file is written and the form shown, so the limits are read
        // under it.
        override_decimal_separator(QChar(c.desktop));
        write("Set.ini", set_ini_bytes(stored_settings()));
        Dialog_Script script;
        form->show();
        EXPECT_EQ(Decimal_Point, c.decimal_point);
        EXPECT_EQ(form->Lim.first(), c.defaults.first());
        EXPECT_EQ(form->Lim_Def, c.defaults);
        // Whatever the separator, the first limit parses as 1.5.
        EXPECT_EQ(text_to_float(form->Lim.first()), 1.5);
        form->close();
        EXPECT_TRUE(script.shown().empty());
    }
}

TEST_F(StartupAndClose, UnusableApplicationFontKeepsTheDesignFont)
{
    // The first description lacks fields and the second has a size that is not a number; both
    // leave the design font's 11-pixel size and show no box.
    for (const char* font : {"Arial\r\n9\r\n", "Arial\r\nbig\r\n0\r\nfsBold\r\n"}) {
        Global_Data d = stored_settings();
        d.Font_Application = font;
        SetUp();  // a fresh window for each case
        write("Set.ini", set_ini_bytes(d));
        Dialog_Script script;
        form->show();
        EXPECT_EQ(form->font().pixelSize(), 11) << font;
        EXPECT_TRUE(script.shown().empty());
        form->close();
    }
}

TEST(LogFile, MovedAsideOnlyAboveTheLimitAndNeverOverAnEarlierOne)
{
    QTemporaryDir dir;
    const QString app_dir = dir.path() + '/';
    const QDateTime now(QDate(2025, 3, 7), QTime(9, 5, 2));
    const QString moved = app_dir + "LOG_" + format_date_time(u"d_mmmm_yyyy_h_nn_ss", now) + ".log";
    auto make_log = [&](qint64 size) {
        QFile log(app_dir + "Zuna.log");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(size, 'x'));
    };

    // A log of exactly Log_Size_Limit bytes stays where it is; only a larger one is moved aside.
    make_log(Log_Size_Limit);
    // open_log_file returns a stdio FILE*, which is closed here so the next step sees the file on
    // disk.
    std::fclose(open_log_file(app_dir, now));
    EXPECT_EQ(QFileInfo(app_dir + "Zuna.log").size(), Log_Size_Limit);
    EXPECT_FALSE(QFile::exists(moved));

    make_log(Log_Size_Limit + 1);
    std::fclose(open_log_file(app_dir, now));
    EXPECT_EQ(QFileInfo(app_dir + "Zuna.log").size(), 0);
    EXPECT_EQ(QFileInfo(moved).size(), Log_Size_Limit + 1);

    make_log(Log_Size_Limit + 2);
    // The moved name for `now` already exists, so the earlier file keeps its Log_Size_Limit + 1
    // bytes and the new one is moved under another LOG_ name, giving two.
    std::fclose(open_log_file(app_dir, now));
    EXPECT_EQ(QFileInfo(moved).size(), Log_Size_Limit + 1);
    EXPECT_EQ(QDir(app_dir).entryList({"LOG_*"}).size(), 2);

    // A folder that does not exist gives no log at all.
    EXPECT_EQ(open_log_file(app_dir + "missing/", now), nullptr);
}

// A log that is no regular file is not opened, and a FIFO is not waited on.
TEST(LogFile, OnlyARegularFileIsOpened)
{
    for (const Odd_Kind kind : {Odd_Kind::Fifo, Odd_Kind::Null_Device, Odd_Kind::Folder}) {
        SCOPED_TRACE(odd_kind_name(kind));
        QTemporaryDir dir;
        make_odd_file(kind, dir.filePath("Zuna.log"));
        EXPECT_EQ(open_log_file(dir.path() + '/', QDateTime::currentDateTime()), nullptr);
    }
}
