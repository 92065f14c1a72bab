/*
 * Drives the main window's result grid through the fixture's form. fill_protocol writes two tests
 * into the global Prot, and load adds their names to TestEnable and selects the first. A change of
 * the selected test refills GRID, the norm labels, the channel checkboxes and Grid_Click_Flags
 * from Prot. The tests read cells with Cells(column, row), call the form's grid handlers directly
 * or send key events, and check that edits go back into Prot's line-per-tube columns. Globals such
 * as Language and Result_Colors are set inside a test before the form reads them.
 */
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Two tests: HBV with three tubes (the last a background tube), and a
// multiplex test with two.
void fill_protocol()
{
    // Every column is one string with a line per tube, each line ending in CR LF, and a line's
    // index is the tube's position in the test. The sample lines keep their leading blanks and the
    // Hex column holds a non-numeric value, so the tests can see that the grid shows text as
    // stored.
    Prot.Protocol_Tests = "HBV\r\nMULTI\r\n";
    Prot.Col_Tube[0] = "1\r\n2\r\n3\r\n";
    Prot.Col_Sample[0] = "  Ivanov\r\n  Petrov\r\n  K-\r\n";
    Prot.Col_Result[0] = "+\r\nfailure\r\nфон\r\n";
    Prot.Col_Fam[0] = "3.50\r\n1.00\r\n0.20\r\n";
    Prot.Col_Hex[0] = "2.00\r\nabc\r\n0.10\r\n";
    Prot.Test_Amount[0] = 3;
    Prot.Test_Background[0] = 1;
    Prot.Test_Code[0] = 0xA4;
    Prot.Test_Norm_Fam[0] = 0.853f;
    Prot.Test_Norm_Hex[0] = 12.345f;
    Prot.Test_Note[0] = "note one";
    Prot.Test_Lim[0] = {1.5f, 3.0f, 1.25f, 0, 0, 0, 0, 0};
    // Test 1 has two tubes but only one sample line, so its second sample cell starts empty and an
    // edit there has to append a line.
    Prot.Col_Tube[1] = "4\r\n5\r\n";
    Prot.Col_Sample[1] = "A\r\n";
    Prot.Test_Amount[1] = 2;
    Prot.Test_Code[1] = 0x90;
}

} // namespace

class ResultGrid : public Main_Form_Test {
protected:
    // The tests rely on a change of TestEnable's index alone to reload the grid for that test.
    void select(int test) { form->TestEnable->setCurrentIndex(test); }

    void load()
    {
        // Prot is filled before the names are added, because adding the first item to an empty
        // combo box already makes it current and loads that test.
        fill_protocol();
        form->TestEnable->addItems({"HBV", "MULTI"});
        select(0);
    }
};

TEST_F(ResultGrid, ReloadShowsTheSelectedTest)
{
    load();
    TStringGrid* grid = form->GRID;
    // Row 0 is the title row, so tube n sits in row n.
    EXPECT_EQ(grid->RowCount(), 13);
    EXPECT_EQ(grid->Cells(0, 1), "1");
    EXPECT_EQ(grid->Cells(1, 2), "  Petrov");
    EXPECT_EQ(grid->Cells(2, 2), "failure");
    EXPECT_EQ(grid->Cells(4, 2), "abc");
    // Row 4 lies past the test's three tubes and stays blank.
    EXPECT_EQ(grid->Cells(3, 4), "");
    // Norms are shown with two decimals and a trailing asterisk, for example 0.853 as "0.85*".
    EXPECT_EQ(form->Norm_fam->text(), "0.85*");
    EXPECT_EQ(form->Norm_hex->text(), "12.30*");
    EXPECT_EQ(form->Norm_rox->text(), "");  // channel not used
    EXPECT_EQ(form->Remark_label->text(), "note one");
    // A channel the test uses is enabled and ticked; an unused one is neither.
    EXPECT_TRUE(form->CheckBox_fam->isEnabled() && form->CheckBox_fam->isChecked());
    EXPECT_FALSE(form->CheckBox_cy5->isEnabled() || form->CheckBox_cy5->isChecked());
    EXPECT_EQ(grid->ColWidths(2), Result_Col_Width);
    EXPECT_EQ(Grid_Click_Flags[0], 0);
    // The four channel columns share what is left after 85, 124 and 96, less one each. If
    // Main_Grid_Width were 705, each would be (705 - 305) / 4 - 1 = 99. The norm labels sit one
    // column width plus one apart.
    const int channel_width = (Main_Grid_Width - 85 - 124 - 96) / 4 - 1;
    EXPECT_EQ(grid->ColWidths(3), channel_width);
    EXPECT_EQ(form->Norm_hex->x(), form->Norm_fam->x() + channel_width + 1);

    // Only sample cells of existing tubes can be selected. Column 1 row 3 is tube 3's sample, row
    // 4 has no tube, and column 0 holds tube numbers.
    EXPECT_TRUE(form->GRIDSelectCell(1, 3));
    EXPECT_FALSE(form->GRIDSelectCell(1, 4));
    EXPECT_FALSE(form->GRIDSelectCell(0, 1));
}

TEST_F(ResultGrid, MultiplexTestHidesTheResultAndShowsWords)
{
    load();
    // Selecting the test named MULTI hides the result column (width -1) and sets every click flag
    // to 1.
    select(1);
    EXPECT_EQ(form->GRID->ColWidths(2), -1);
    EXPECT_EQ(Grid_Click_Flags, (std::array<uint8_t, 4>{1, 1, 1, 1}));
    // A right click on a title cell clears all four flags.
    form->GRIDMouseDown(Qt::RightButton, 5, 0);
    EXPECT_EQ(Grid_Click_Flags, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    // A left click followed by a right click on a data row leaves the fourth flag at zero.
    form->GRIDMouseDown(Qt::LeftButton, 5, 0);
    form->GRIDMouseDown(Qt::RightButton, 5, 1);
    EXPECT_EQ(Grid_Click_Flags[3], 0);
    select(0);
    EXPECT_EQ(form->GRID->ColWidths(2), Result_Col_Width);
}

TEST_F(ResultGrid, WithoutAValidTestNothingIsIndexed)
{
    fill_protocol();
    // With no items in TestEnable no test is selected. The reload leaves the grid at
    // Main_Grid_Rows, and the handlers that follow must ignore their input rather than index Prot.
    form->TestEnableExit();
    EXPECT_EQ(form->GRID->RowCount(), Main_Grid_Rows);
    EXPECT_FALSE(form->GRIDSelectCell(1, 1));
    form->GRIDSetEditText(1, 1, "x");
    form->GRIDMouseDown(Qt::RightButton, 3, 0);
    EXPECT_EQ(Grid_Click_Flags[0], 0);

    // A negative tube count makes the only test invalid. Selected_Test then reports -1, the grid
    // and remark are blanked, and the earlier edit "x" has not reached Col_Sample.
    Prot.Test_Amount[0] = -1;
    form->TestEnable->addItems({"HBV"});
    EXPECT_EQ(form->Selected_Test(), -1);
    EXPECT_EQ(form->GRID->Cells(0, 1), "");
    EXPECT_EQ(form->Remark_label->text(), "");
    EXPECT_EQ(Prot.Col_Sample[0], "  Ivanov\r\n  Petrov\r\n  K-\r\n");
}

// A test may hold more tubes than the grid and the chart show: they show
// its first 500, also after a resize.
TEST_F(ResultGrid, ATestOfMoreTubesShowsItsFirstFiveHundred)
{
    fill_protocol();
    QString tubes, values;
    // Each of the 600 tubes gets a numbered tube and sample line and the value 1.00 in two
    // channels.
    for (int j = 1; j <= 600; ++j) {
        tubes += QString::number(j) + "\r\n";
        values += "1.00\r\n";
    }
    Prot.Col_Tube[0] = Prot.Col_Sample[0] = tubes;
    Prot.Col_Fam[0] = Prot.Col_Hex[0] = values;
    Prot.Test_Amount[0] = 600;
    form->TestEnable->addItems({"HBV", "MULTI"});
    select(0);

    TStringGrid* grid = form->GRID;
    // The title row plus 500 tube rows gives 501. Tube 500 is the last selectable sample, and row
    // 501 does not exist.
    EXPECT_EQ(grid->RowCount(), 501);
    EXPECT_EQ(grid->Cells(0, 500), "500");
    EXPECT_TRUE(form->GRIDSelectCell(1, 500));
    EXPECT_FALSE(form->GRIDSelectCell(1, 501));
    // Each chart series is cut to 500 bars as well.
    for (const QVector<double>& bars : form->Chart_Data.bars)
        EXPECT_EQ(bars.size(), 500);
    // A resize rebuilds the layout without growing the grid past 500 tubes, while the protocol
    // still counts all 600.
    form->FormResize();
    EXPECT_EQ(grid->RowCount(), 501);
    EXPECT_EQ(Prot.Test_Amount[0], 600);
}

TEST_F(ResultGrid, SampleEditIsWrittenBackAndSurvivesAChangeOfTest)
{
    load();
    select(1);
    form->GRIDSetEditText(1, 2, "New name");  // the sample text had one line only
    // Row 2 lies past the single stored line, so the edit is appended as a new CR LF terminated
    // line.
    EXPECT_EQ(Prot.Col_Sample[1], "A\r\nNew name\r\n");
    form->GRIDSetEditText(1, 2, "New\r\nname");  // a line break would shift the later samples
    // Text with a line break is refused, and Col_Sample keeps its previous value.
    EXPECT_EQ(Prot.Col_Sample[1], "A\r\nNew name\r\n");
    select(0);
    // The edit of row 1 in test 0 replaces the whole "  Ivanov" line, leading blanks included.
    form->GRIDSetEditText(1, 1, "Sidorov");
    // Switching away and back reloads test 0 from Prot, which shows the edit was stored and not
    // only displayed.
    select(1);
    select(0);
    EXPECT_EQ(form->GRID->Cells(1, 1), "Sidorov");
    EXPECT_EQ(Prot.Col_Sample[0], "Sidorov\r\n  Petrov\r\n  K-\r\n");
}

TEST_F(ResultGrid, SampleEditorRefusesWhatTheResultFileCannotKeep)
{
    Dialog_Script script;  // start-up finds no settings file
    // The form is shown so that the grid's inline editor can open and be found among the
    // viewport's children.
    form->show();
    load();
    form->GRID->Set_Current(1, 2);
    form->GRID->editItem(form->GRID->item(1, 1));
    auto* editor = form->GRID->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // Line breaks, a NUL, Latin ü, CJK and emoji are each rejected as they are inserted, leaving
    // both the cell and Col_Sample unchanged. Cyrillic letters and the numero sign are accepted
    // and written back.
    const QString refused[] = {"one\r\ntwo", "line\n", "cr\r", QString("a") + QChar(0) + "b", QString("\u4E2D"),
                               QString("M\u00FCller"), QString("\U0001F600")};
    for (const QString& text : refused) {
        editor->insert(text);  // as typed or pasted
        EXPECT_EQ(form->GRID->Cells(1, 2), "  Petrov") << text.toStdString();
    }
    EXPECT_EQ(Prot.Col_Sample[0], "  Ivanov\r\n  Petrov\r\n  K-\r\n");
    editor->insert(QString("Проба №5"));
    EXPECT_EQ(Prot.Col_Sample[0], QString("  Ivanov\r\nПроба №5\r\n  K-\r\n"));
}

TEST_F(ResultGrid, EnterMovesDownOnlyOntoSamplesOfExistingTubes)
{
    load();
    // Six tubes are set directly in Prot, and TestEnableExit reloads the grid from them.
    Prot.Col_Tube[0] = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
    Prot.Test_Amount[0] = 6;
    form->TestEnableExit();
    TStringGrid* grid = form->GRID;
    ASSERT_GT(grid->RowCount(), 8);
    EXPECT_EQ(grid->Col(), 1);  // choosing the test made its first sample current; the reload kept it
    EXPECT_EQ(grid->Row(), 1);
    // Presses alternate Return and Enter. Each moves one row down the sample column until tube 6:
    // press 5 reaches row 6, and presses 6 to 9 stay there.
    for (int press = 1; press <= 9; ++press) {
        QKeyEvent enter(QEvent::KeyPress, press % 2 ? Qt::Key_Return : Qt::Key_Enter, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        EXPECT_EQ(grid->Row(), qMin(1 + press, 6)) << press;  // tube 6 is the last: Enter stays there
        EXPECT_EQ(grid->Col(), 1);
    }
    grid->Set_Current(0, 2);  // a cell no click could make current: Enter does not move it on
    form->GRIDKeyDown(Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 2);
    // Keys other than Return and Enter are not handled, which the handler reports as false.
    EXPECT_FALSE(form->GRIDKeyDown(Qt::Key_A));

    // A reload keeps the current cell only where a click could put it.
    grid->Set_Current(1, 6);
    // Shrinking the test to three tubes makes row 6 unreachable, so the reload drops the current
    // row to 0. Row 3 is still the sample of a tube and is kept.
    Prot.Test_Amount[0] = 3;
    form->TestEnableExit();
    EXPECT_EQ(grid->Row(), 0);
    grid->Set_Current(1, 3);
    form->TestEnableExit();
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(ResultGrid, ChannelTitleHintsTellTheRole)
{
    load();
    // Hints are set on the horizontal header while the mouse is over a channel title in row 0.
    QWidget* title = form->GRID->horizontalHeader();
    form->GRIDMouseMove(3, 0);
    EXPECT_EQ(title->toolTip(), "Специфика");
    // Language 1 switches the hint to English, and the second channel's hint keeps its trailing
    // blank.
    Language = 1;
    form->GRIDMouseMove(4, 0);
    EXPECT_EQ(title->toolTip(), "Internal Control ");
    // Column 5 is a channel test 0 does not use, so it has no hint. Row 1 is not the title row, so
    // it has no hint either.
    form->GRIDMouseMove(5, 0);
    EXPECT_EQ(title->toolTip(), "");
    form->GRIDMouseMove(4, 1);
    EXPECT_EQ(title->toolTip(), "");
}

TEST_F(ResultGrid, CentringPutsBlanksBeforeTheTrimmedText)
{
    // Center_In_GRID trims the text and puts blanks in front of it. Text wider than the column
    // comes back unchanged.
    const QString centred = form->Center_In_GRID("  12 ", 0);
    EXPECT_TRUE(centred.endsWith("12"));
    EXPECT_GT(centred.size(), 2);
    EXPECT_EQ(centred.trimmed(), "12");
    EXPECT_EQ(form->Center_In_GRID(QString(200, 'W'), 0), QString(200, 'W'));
}

TEST_F(ResultGrid, PaintingEveryCellInBothLanguagesDoesNotFail)
{
    load();
    // Each language and test is painted off screen at 600 by 260 with these colours, and grab must
    // return a pixmap.
    Result_Colors = {0x00FF00, 0x0000FF, 0x00FFFF, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00};
    for (int language : {0, 1}) {
        Language = language;
        for (int test : {0, 1}) {
            select(test);
            form->GRID->resize(600, 260);
            const QPixmap painted = form->GRID->grab();
            EXPECT_FALSE(painted.isNull());
        }
    }
}
