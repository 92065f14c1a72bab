#include "app/log_file.h"
#include "app/set_ini.h"
#include "file_size_limit.h"
#include "main_form_fixture.h"
#include "odd_files.h"
#include "platform/message_boxes.h"
#include "platform/date_time_format.h"
#include "platform/status_bar.h"

#include <QDir>

namespace {

Global_Data stored_settings()
{
    Global_Data d;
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

    form->Lim[0] = "2.5";
    form->Lim[0] = "1.5";
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(read("Set.ini"), settings);
    EXPECT_EQ(read("Protocol.dat"), "Ivanov 41\r\nGone 3\r\n");
    EXPECT_EQ(Log_File, nullptr);
}

TEST_F(StartupAndClose, ChangedSettingsQuestionAndItsAnswers)
{
    const QByteArray settings = set_ini_bytes(stored_settings());
    write("Set.ini", settings);
    Dialog_Script script;
    form->show();
    Err_fon = 20;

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
        File_Size_Limit full_disk(1);
        form->close();
    }
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].kind, Box_Kind::Plain);
    EXPECT_EQ(script.shown()[1].text, "Error output");
    EXPECT_EQ(read("Set.ini"), settings);
    EXPECT_EQ(read("Protocol.dat"), "Ivanov 41\r\n");
    EXPECT_EQ(QDir(App_Dir).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Protocol.dat", "Set.ini", "Zuna.log"}));
}

TEST_F(StartupAndClose, UnsavedResultsQuestionComesFirst)
{
    write("Set.ini", set_ini_bytes(stored_settings()));
    Dialog_Script script;
    form->show();
    Protocol_Created = Meas_Complete = 1;
    Res_Saved = 0;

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
    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[2].kind, Box_Kind::Save_File);
}

TEST_F(StartupAndClose, LimitsFollowACommaSeparatorBeforeTheCopyIsTaken)
{
    override_decimal_separator(u',');
    write("Set.ini", set_ini_bytes(stored_settings()));
    Dialog_Script script;
    form->show();
    EXPECT_EQ(Decimal_Point, 0);
    EXPECT_EQ(form->Lim.first(), "1,5");
    EXPECT_EQ(form->Lim_Def, QStringList({"1,5", "3,0", "1,2"}));
    form->close();
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(StartupAndClose, UnusableApplicationFontKeepsTheDesignFont)
{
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

    make_log(Log_Size_Limit);
    std::fclose(open_log_file(app_dir, now));
    EXPECT_EQ(QFileInfo(app_dir + "Zuna.log").size(), Log_Size_Limit);
    EXPECT_FALSE(QFile::exists(moved));

    make_log(Log_Size_Limit + 1);
    std::fclose(open_log_file(app_dir, now));
    EXPECT_EQ(QFileInfo(app_dir + "Zuna.log").size(), 0);
    EXPECT_EQ(QFileInfo(moved).size(), Log_Size_Limit + 1);

    make_log(Log_Size_Limit + 2);
    std::fclose(open_log_file(app_dir, now));
    EXPECT_EQ(QFileInfo(moved).size(), Log_Size_Limit + 1);
    EXPECT_EQ(QDir(app_dir).entryList({"LOG_*"}).size(), 2);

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
