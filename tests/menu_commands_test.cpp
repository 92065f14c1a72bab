/*
 * Tests the resize layout first as a plain calculation, then tests menu and toolbar commands on a
 * fixture window. The commands covered are resizing, New with its save prompt, Help, tooltips,
 * switching the captions' language and drawing the logos. Dialog_Script answers the boxes and
 * dialogs these commands open, handing out its answers in the order the calls are made.
 */
#include "app/form_resize.h"
#include "app/set_ini.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/string_grid.h"

#include <QCoreApplication>
#include <QEvent>

// The label top moves with the window's height, and the grid gains or loses only whole rows of the
// given row height, 19. A change of +40 gives two rows (+38), +37 gives one row (+19), and -20
// loses one row (-19). In each case the axis maximum is the row count minus 1.5 and there is one
// point per page fewer than rows.
TEST(FormResize, GainsWholeRowsAsTheWindowGrows)
{
    const Design_Geometry design{246, 330, 12, 245};
    const struct {
        int label_top;
        int rows;
        int grid_height;
        int chart_height;
        double axis_max;
        int points;
    } cases[] = {
        {342 + 40, 15, 246 + 38, 245 + 38, 13.5, 14},
        {342 + 37, 14, 246 + 19, 245 + 19, 12.5, 13},
        {342, 13, 246, 245, 11.5, 12},
        {342 - 20, 12, 246 - 19, 245 - 19, 10.5, 11},
    };
    for (const auto& c : cases) {
        // The last argument is 1 here. With 5 (see below) the axis maximum shifts by 4, while the
        // chart's own axis maximum stays at 13.5.
        const Resized_Layout layout = form_resize_layout(design, c.label_top, 19, 1);
        EXPECT_EQ(layout.grid_rows, c.rows) << c.label_top;
        EXPECT_EQ(layout.grid_client_height, c.grid_height) << c.label_top;
        EXPECT_EQ(layout.chart_height, c.chart_height) << c.label_top;
        EXPECT_DOUBLE_EQ(layout.axis_max, c.axis_max) << c.label_top;
        EXPECT_EQ(layout.points_per_page, c.points) << c.label_top;
    }
    const Resized_Layout grown = form_resize_layout(design, 382, 19, 1);
    // The minimum does not depend on the row count; the test pins it to this exact quotient.
    EXPECT_DOUBLE_EQ(grown.axis_min, 2 * 11.0 / 280.0);
    EXPECT_FLOAT_EQ(grown.chart_axis_max, 13.5f);
    const Resized_Layout scrolled = form_resize_layout(design, 382, 19, 5);
    EXPECT_DOUBLE_EQ(scrolled.axis_max, 4 + 13.5);
    EXPECT_FLOAT_EQ(scrolled.chart_axis_max, 13.5f);
}

using MenuCommands = Main_Form_Test;

TEST_F(MenuCommands, WindowTallerByTwoRowsShowsTwoMoreRows)
{
    write("Set.ini", set_ini_bytes(Global_Data{}));  // start-up makes the border sizeable
    Dialog_Script script;
    form->show();
    const int design_height = form->GRID->ClientHeight();
    // A window 40 pixels taller must yield 15 grid rows and a grid client area 38 pixels taller.
    form->resize(form->width(), form->height() + 40);
    // The resize event is only handled once events are processed; without this the row count would
    // still be the design's.
    QCoreApplication::processEvents();
    EXPECT_EQ(Main_Grid_Rows, 15);
    EXPECT_EQ(form->GRID->RowCount(), 15);
    EXPECT_EQ(form->GRID->ClientHeight(), design_height + 38);
    // Shrinking back must return to the design's row count and height exactly, with no rounding
    // left over.
    form->resize(form->width(), form->height() - 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(Main_Grid_Rows, 13);
    EXPECT_EQ(form->GRID->ClientHeight(), design_height);
}

TEST_F(MenuCommands, NewAsksAboutUnsavedResultsFirst)
{
    // Setting these flags makes New see a finished measurement whose results are unsaved, which
    // triggers the question.
    Protocol_Created = Meas_Complete = 1;
    Res_Saved = 0;
    Dialog_Script script;
    script.answer(IDCANCEL).answer(IDYES).answer(QString());  // Yes runs Save; its dialog is cancelled
    // The first call is answered Cancel and stops there. The second is answered Yes, runs Save,
    // and ends when the save dialog returns an empty path.
    form->New_submenuClick();
    form->New_submenuClick();
    ASSERT_EQ(script.shown().size(), 3u);  // neither answer opened the dialog
    EXPECT_EQ(script.shown()[0].text, "Вы не сохранили результаты детекции. Сохранить существующий протокол?");
    EXPECT_EQ(script.shown()[2].kind, Box_Kind::Save_File);

    // No skips saving and goes straight to the new-protocol dialog. That dialog's callback returns
    // 0, so no protocol is made.
    script.answer(IDNO).answer([](QDialog&) { return 0; });
    form->New_submenuClick();
    ASSERT_EQ(script.shown().size(), 5u);
    EXPECT_EQ(script.shown()[4].kind, Box_Kind::Modal);
}

TEST_F(MenuCommands, NewKeepsTheRowAndPutsTheCurrentCellInTheSampleColumn)
{
    Dialog_Script script;
    // The callback stands in for the user of the modal dialog. It fills Prot and moves the grid's
    // cursor, and returning 1 accepts the dialog.
    script.answer([this](QDialog&) {
        // The dialog made a protocol of six tubes; meanwhile the grid's
        // current cell stands in another column and row.
        Prot.Col_Tube[0] = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
        Prot.Test_Amount[0] = 6;
        form->TestEnable->addItems({"HBV"});
        form->GRID->Set_Current(2, 4);
        return 1;
    });
    form->New_submenuClick();
    EXPECT_EQ(script.shown().size(), 1u);
    // After acceptance the cursor keeps row 4 but moves to column 1, whatever column it stood in.
    EXPECT_EQ(form->GRID->Col(), 1);
    EXPECT_EQ(form->GRID->Row(), 4);
}

TEST_F(MenuCommands, HelpIsRussianInBothLanguages)
{
    Dialog_Script script;
    // The help box text and its empty caption do not change with Language 0 or 1.
    for (int language : {0, 1}) {
        Language = language;
        form->Help_menu->trigger();
    }
    ASSERT_EQ(script.shown().size(), 2u);
    for (const Shown_Box& box : script.shown()) {
        EXPECT_EQ(box.text, "Извините! В настоящий момент справочный материал находится в разработке!");
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.icon, Box_Icon::Information);
    }
}

TEST_F(MenuCommands, ToolHintsFollowTheLanguage)
{
    // Tooltips are set when the mouse enters a button, from the Language at that moment, so no
    // Set_Language call is needed.
    QEvent enter(QEvent::Enter);
    Language = 1;
    QCoreApplication::sendEvent(form->Tool_Open, &enter);
    EXPECT_EQ(form->Tool_Open->toolTip(), "Open existinging protocol");
    Language = 0;
    QCoreApplication::sendEvent(form->Tool_Measure, &enter);
    EXPECT_EQ(form->Tool_Measure->toolTip(), "Детекция результатов ПЦР");
}

TEST_F(MenuCommands, LanguageSwitchesEveryCaption)
{
    Language = 1;
    form->Set_Language();
    EXPECT_EQ(form->Protocol_menu->title(), "Protocol");
    EXPECT_EQ(form->Measure_submenu->text(), "Detection");
    EXPECT_EQ(form->SaveAs_submenu->title(), "Save As ...");
    EXPECT_EQ(form->Preference_menu->title(), "Settings");
    EXPECT_EQ(form->Numeration_submenu->text(), "Tubes designation");
    EXPECT_EQ(form->Testing_submenu->text(), "Device testing");
    EXPECT_EQ(form->Label3->text(), "* Normalization values");
    EXPECT_EQ(form->Label4->text(), "Note:");
    EXPECT_EQ(form->GRID->Cells(0, 0).trimmed(), "Tube");
    EXPECT_EQ(form->GRID->Cells(2, 0).trimmed(), "Result");
    EXPECT_TRUE(form->Logo_rus->isHidden());
    EXPECT_FALSE(form->Logo_eng->isHidden());
    EXPECT_EQ(form->Help_menu->text(), "Help");
    EXPECT_EQ(form->SaveAs_Zuna3_1->text(), "Zuna 3.1");

    // A Language value other than 0 or 1 leaves every caption as it was.
    Language = 2;  // captions keep their last language
    form->Set_Language();
    EXPECT_EQ(form->Measure_submenu->text(), "Detection");

    Language = 0;
    form->Set_Language();
    EXPECT_EQ(form->Measure_submenu->text(), "Детекция");
    EXPECT_EQ(form->Preference_menu->title(), "Настройки");
    EXPECT_EQ(form->GRID->Cells(1, 0).trimmed(), "Образец");
    EXPECT_FALSE(form->Logo_rus->isHidden());
}

// The English logo is hidden in the Russian interface; it is drawn when it is
// first shown, as the logo of its size, and stays drawn.
TEST_F(MenuCommands, EnglishLogoIsDrawnWhenFirstShown)
{
    // A default Set.ini is present before show, as in the resize test.
    write("Set.ini", set_ini_bytes(Global_Data{}));
    Dialog_Script script;
    form->show();
    // Shown with the Russian interface, the English logo is not yet drawn.
    EXPECT_TRUE(form->Logo_eng->pixmap().isNull());
    const QImage logo = logo_pixmap("Zuna", {96, 18}).toImage();
    // The sequence English, Russian, English checks that the drawn logo survives a switch back to
    // Russian.
    for (int english : {1, 0, 1}) {
        Language = english;
        form->Set_Language();
        EXPECT_EQ(form->Logo_eng->pixmap().toImage(), logo);
    }
    // The Russian logo is drawn with its own text at its own size, 106 by 18.
    EXPECT_EQ(form->Logo_rus->pixmap().toImage(), logo_pixmap("Зуна", {106, 18}).toImage());
}
