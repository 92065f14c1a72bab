/*
 * Checks what the TMain_Form constructor sets up: the design, the grid size, the shared globals
 * and the derived paths, and that it touches no file. It also checks the clock text and the timer
 * that writes it, and that Exit closes the window. The first three tests build a form directly
 * rather than through the fixture, so they run against the real application folder.
 */
#include "app/main_form.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "app/main_globals.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

TEST(MainForm, ConstructorBuildsTheDesignAndTouchesNoFile)
{
    // The file list of the real program folder is taken before construction and compared after it,
    // to prove the constructor wrote nothing there.
    const QDir program_dir(QCoreApplication::applicationDirPath());
    const QStringList files_before = program_dir.entryList(QDir::Files);
    // Any value other than -1 will do, so the test can see the constructor reset the port.
    Com_Port = 5;

    TMain_Form form;

    EXPECT_EQ(program_dir.entryList(QDir::Files), files_before);
    EXPECT_EQ(Main_Form, &form);
    EXPECT_EQ(form.windowTitle(), "Zuna");
    EXPECT_EQ(Com_Port, -1);
    EXPECT_EQ(form.GRID->RowCount(), 13);
    EXPECT_EQ(form.GRID->ColCount(), 7);
    EXPECT_EQ(Main_Grid_Rows, 13);
    EXPECT_EQ(Result_Col_Width, 96);
    EXPECT_FALSE(form.Device_submenu->isEnabled());
    EXPECT_TRUE(form.TestEnable->isHidden());
    EXPECT_TRUE(Set_Ini_Path.endsWith("Set.ini"));
    EXPECT_EQ(Set_Ini_Path, App_Dir + "Set.ini");
    EXPECT_EQ(Protocol_Dat_Path, App_Dir + "Protocol.dat");

    const QLabel* labels[] = {form.Norm_fam, form.Norm_hex, form.Norm_rox, form.Norm_cy5};
    const int lefts[] = {317, 388, 454, 519};
    const int widths[] = {70, 65, 64, 64};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(labels[k]->x(), lefts[k]) << k;
        EXPECT_EQ(labels[k]->width(), widths[k]) << k;
    }

    EXPECT_EQ(form.ToolBar->actions().size(), 7);  // six buttons and a separator
    EXPECT_EQ(form.StatusBar->Panel_Count(), 5);
    EXPECT_EQ(form.StatusBar->Panel_Text(4), "Zuna v4.4i  (2.04.10 ");
    // The status bar's bottom edge must meet the bottom of the client area.
    EXPECT_EQ(form.StatusBar->y() + form.StatusBar->height(), form.Client->height());
}

TEST(MainForm, ClockShowsDayMonthYearAndTime)
{
    const QLocale english = QLocale::c();
    // The day and the hour are not zero-padded but take a leading space instead. Two spaces follow
    // the comma, while minutes and seconds always have two digits. The C locale gives English
    // month names.
    EXPECT_EQ(clock_text(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0)), english), " 1 January 2025,  0:00:00");
    EXPECT_EQ(clock_text(QDateTime(QDate(2025, 12, 31), QTime(23, 5, 9)), english), " 31 December 2025,  23:05:09");
}

TEST(MainForm, TimerWritesTheClockIntoTheFirstPanel)
{
    TMain_Form form;
    // The timer slot is called directly instead of waiting for a tick. Because the text holds the
    // current time, only its shape is checked.
    form.Timer1Timer();
    const QString text = form.StatusBar->Panel_Text(0);
    EXPECT_TRUE(text.startsWith(' '));
    EXPECT_TRUE(text.contains(",  "));
}

using MainFormWindow = Main_Form_Test;

TEST_F(MainFormWindow, ExitClosesTheWindow)
{
    // With a script in scope, any box the close shows is recorded and gets the cautious default
    // answer instead of waiting for a user.
    Dialog_Script script;
    form->show();
    ASSERT_TRUE(form->isVisible());
    form->Exit_submenu->trigger();
    EXPECT_FALSE(form->isVisible());
}
