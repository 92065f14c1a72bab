/*
 * Exercises TNew_Form, the dialog that builds a new protocol, on a fixture main window. The
 * NewForm fixture fills the main window's catalogue of tests and limits, the channel types, the
 * operators and the lines of Protocol.dat. Its helpers drive the grid the way the user would:
 * type, leave, pick a test from the drop-down list and add rows. Each row has a first and a last
 * tube number, a test, the background tube numbers and count, and a note; numbering rules run when
 * a cell is left. Ok checks the rows and writes them into Prot and the main window, while Cancel
 * leaves both untouched.
 */
#include "app/new_form.h"
#include "main_form_fixture.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/up_down.h"
#include "tests/qt_warnings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Two tests in the catalogue, two operators, and Ivan's last protocol 41.
class NewForm : public Main_Form_Test {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so the form exists before its catalogue is filled.
        Main_Form_Test::SetUp();
        form->Test = {"T1", "T2"};
        // Eight values per test. The second test's second value, "3", is what Ok copies into
        // Test_Lim[1][1].
        form->Lim = {"0.1", "1", "0.2", "2", "0", "0", "0", "0", "0.3", "3", "0.4", "4", "0", "0", "0", "0"};
        // These become the test codes 0xA4 and 0xA1 when Ok builds the protocol.
        Channel_Types = {"a4", "a1"};
        form->Operator = {"Ivan", "Petr"};
        // The first operator's line ends in 41, so choosing that operator proposes 42. The second
        // line has no number to follow.
        Protocol_Dat_Lines[0] = "Ivan 41";
        Protocol_Dat_Lines[1] = "Petr x";
    }

    std::unique_ptr<TNew_Form> open(bool numbered_background, bool separate_numbering)
    {
        // Both switches are set before the dialog is built, since they already change its first
        // row (compare the two halves of the first test).
        Num_Background = numbered_background;
        Num_Separate = separate_numbering;
        auto dialog = std::make_unique<TNew_Form>(form.get());
        dialog->show();
        return dialog;
    }

    // Cells are stored padded for centring, so comparisons use the trimmed text.
    static QString cell(const TNew_Form& d, int column, int row) { return d.Grid->Cells(column, row).trimmed(); }

    // Types into a cell as its editor does; the rules run when it is left.
    static void type(TNew_Form& d, int column, int row, const QString& text)
    {
        d.Grid->Select_Cell(column, row);
        // Called as the grid would call it when the editor opens, before the new text is set.
        d.GridGetEditText(column, row);
        d.Grid->Set_Cell(column, row, text);
    }

    // Moving between column 6 and column 1 of the same row always lands on a cell other than the
    // one left.
    static void leave(TNew_Form& d) { d.Grid->Select_Cell(d.Grid->Col() == 6 ? 1 : 6, d.Grid->Row()); }

    // Through the list that drops down over the test cell.
    static void choose_test(TNew_Form& d, int row, const QString& test)
    {
        d.Grid->Select_Cell(1, row);
        // Entering the test column from another cell is what drops the list down, so the cursor
        // first goes to column 1.
        d.Grid->Select_Cell(3, row);
        ASSERT_TRUE(d.Test_Box->Dropped_Down());
        d.Test_Box->view()->setCurrentIndex(d.Test_Box->model()->index(d.Test_Box->findText(test), 0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return on the list view picks its current item, as a user would.
        QApplication::sendEvent(d.Test_Box->view(), &enter);
    }

    // A row filled without the dialog's help: for long protocols.
    static void add_row(TNew_Form& d, const QString& test)
    {
        // The rows added here must pass without any box; the script records any box that does
        // appear.
        Dialog_Script no_box_expected;
        d.Add_ButtonClick();
        // New_Row_Count includes the header row, so the new row's index is one less.
        d.Center_In_New_Grid(test, d.New_Row_Count - 1, 3);
        EXPECT_TRUE(no_box_expected.shown().empty());
    }
};

} // namespace

TEST_F(NewForm, OpensWithOneRowAndProtocolZero)
{
    auto d = open(false, false);
    EXPECT_EQ(d->windowTitle(), "Создание протокола");
    EXPECT_EQ(cell(*d, 1, 0), "с");
    EXPECT_EQ(cell(*d, 6, 0), "Примечание");
    // A count of 2 is the header plus the one row of tubes.
    EXPECT_EQ(d->New_Row_Count, 2);
    EXPECT_EQ(cell(*d, 1, 1), "1");
    // Without numbered background, a row with one tube runs from 1 to 1. Its two background tubes
    // have no numbers ("...").
    EXPECT_EQ(cell(*d, 2, 1), "1");
    EXPECT_EQ(cell(*d, 4, 1), "...");
    EXPECT_EQ(cell(*d, 5, 1), "2");
    EXPECT_EQ(cell(*d, 3, 1), "");
    EXPECT_EQ(d->Operator_Box->currentIndex(), 0);
    EXPECT_EQ(d->Num_protocol->text(), "0");
    EXPECT_TRUE(d->Grid->Cells(1, 1).startsWith(' '));  // stored centred

    Language = 1;
    d = open(true, false);
    EXPECT_EQ(d->windowTitle(), "Creating New Protocol");
    EXPECT_EQ(cell(*d, 5, 0), "N_Bg");
    // With numbered background, first tube 1, one sample tube and two background tubes make the
    // last number 3, and the background tubes are 2 and 3.
    EXPECT_EQ(cell(*d, 2, 1), "3");
    EXPECT_EQ(cell(*d, 4, 1), "2,3");
}

TEST_F(NewForm, ChoosingAnOperatorProposesTheNextNumber)
{
    auto d = open(false, false);
    d->Operator_Box->setCurrentIndex(0);
    emit d->Operator_Box->activated(0);
    // 41 + 1 for the first operator.
    EXPECT_EQ(d->Num_protocol->text(), "42");
    d->Operator_Box->setCurrentIndex(1);  // "Petr x": no number to follow
    emit d->Operator_Box->activated(1);
    // The second operator has no number, so the previous proposal stays.
    EXPECT_EQ(d->Num_protocol->text(), "42");
}

TEST_F(NewForm, NumberCellsAreCheckedWhenLeft)
{
    auto d = open(false, false);
    type(*d, 1, 1, "abc");
    leave(*d);
    // Text that is not a number falls back to 1, and so does zero.
    EXPECT_EQ(cell(*d, 1, 1), "1");
    type(*d, 1, 1, "0");
    leave(*d);
    EXPECT_EQ(cell(*d, 1, 1), "1");
    type(*d, 2, 1, "1000");
    leave(*d);
    // 1000 tubes are cut to 498, which leaves room for the two background tubes within 500.
    EXPECT_EQ(cell(*d, 2, 1), "498");
    type(*d, 5, 1, "15");
    leave(*d);
    EXPECT_EQ(cell(*d, 5, 1), "2");  // 498 tubes and two background tubes make 500
    type(*d, 2, 1, "5");
    d->Grid->Select_Cell(5, 1);
    // With the count lowered to 5 there is room again, and the up button raises the background
    // count from 2 to 3.
    d->Up_down->Click(true);
    EXPECT_EQ(cell(*d, 5, 1), "3");

    d = open(true, false);
    type(*d, 1, 1, "10");
    type(*d, 2, 1, "11");
    leave(*d);
    // First 10, last 11 and two numbered background tubes cannot fit one sample tube, so the last
    // number rises to 12. The sample tube is then 10 and the background tubes 11 and 12.
    EXPECT_EQ(cell(*d, 2, 1), "12");
    EXPECT_EQ(cell(*d, 4, 1), "11,12");
}

TEST_F(NewForm, EnterMovesOnAndTheBackgroundNumbersAreSkipped)
{
    auto d = open(false, false);
    d->Grid->Select_Cell(1, 1);
    // Enter moves the cursor one column to the right.
    d->GridKeyPress(Qt::Key_Return);
    EXPECT_EQ(d->Grid->Col(), 2);
    // Column 4 is never entered: the move goes on to 5 from the left and back to 3 from the right.
    d->Grid->Select_Cell(4, 1);  // from column 2 on to the count
    EXPECT_EQ(d->Grid->Col(), 5);
    d->Grid->Select_Cell(4, 1);  // from the count back to the test
    EXPECT_EQ(d->Grid->Col(), 3);
    // Arrow keys handled by the test list move the cursor without choosing a test.
    d->Test_BoxKeyDown(Qt::Key_Left);
    EXPECT_EQ(d->Grid->Col(), 2);
    EXPECT_EQ(cell(*d, 3, 1), "");  // the arrows do not choose a test
    d->Grid->Select_Cell(2, 2);  // below the rows in use
    EXPECT_EQ(d->Grid->Row(), 1);
}

TEST_F(NewForm, ContinuousNumberingGoesOnAndOverlapsAreReported)
{
    auto d = open(false, false);
    // Row one holds tubes 1 to 5. Its background tubes are unnumbered, so row two proposes 6 to 6.
    type(*d, 2, 1, "5");
    choose_test(*d, 1, "T1");
    EXPECT_EQ(cell(*d, 3, 1), "T1");
    EXPECT_EQ(d->Grid->Col(), 5);  // the close-up moves on to the count
    d->Add_ButtonClick();
    EXPECT_EQ(d->New_Row_Count, 3);
    EXPECT_EQ(cell(*d, 1, 2), "6");
    EXPECT_EQ(cell(*d, 2, 2), "6");
    d->Grid->Select_Cell(3, 2);  // a new row takes the test of the row above
    EXPECT_EQ(cell(*d, 3, 2), "T1");

    // A first number of 5 overlaps row one's tubes, so row two is marked "Num" when the cell is
    // left.
    type(*d, 1, 2, "5");
    leave(*d);
    EXPECT_EQ(d->New_Rows[2], "Num");
    // A copy taken before Ok shows that a refused Ok writes nothing into Prot.
    const Protocol before = Prot;
    Dialog_Script script;
    script.answer(IDOK);
    d->Ok_ButtonClick();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "Проверьте нумерацию пробирок!");
    EXPECT_EQ(script.shown()[0].caption, "Ошибка при заполнении протокола");
    EXPECT_EQ(script.shown()[0].icon, Box_Icon::Error);
    // After the error the cursor stands on the cell to correct: column 1 of the marked row.
    EXPECT_EQ(d->Grid->Col(), 1);
    EXPECT_EQ(d->Grid->Row(), 2);
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(Prot.Protocol_Tests, before.Protocol_Tests);
    EXPECT_EQ(Protocol_Created, 0);
}

TEST_F(NewForm, SeparateNumberingStartsEveryRowAtOne)
{
    auto d = open(true, true);
    choose_test(*d, 1, "T1");
    d->Add_ButtonClick();
    // Separate numbering starts the added row at 1. With two numbered background tubes it ends at
    // 3.
    EXPECT_EQ(cell(*d, 1, 2), "1");
    EXPECT_EQ(cell(*d, 2, 2), "3");
    EXPECT_EQ(cell(*d, 4, 2), "2,3");
    choose_test(*d, 2, "T2");
    // With both rows holding a test, the row check is expected to return 1.
    EXPECT_EQ(d->Check_Protocol_Rows(), 1);
}

TEST_F(NewForm, RowWithoutTestBlocksAddAndOk)
{
    Language = 1;
    auto d = open(false, false);
    Dialog_Script script;
    script.answer(IDOK).answer(IDOK);
    // Add is refused, and a box shown, while the only row has no test.
    d->Add_ButtonClick();
    EXPECT_EQ(d->New_Row_Count, 2);
    d->Ok_ButtonClick();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, "Some 'Test' column is not filled.");
    EXPECT_EQ(script.shown()[0].icon, Box_Icon::Warning);
    EXPECT_EQ(script.shown()[1].text, "No Test name!");
    // After the second warning, Ok moves the cursor to the empty test column.
    EXPECT_EQ(d->Grid->Col(), 3);
}

TEST_F(NewForm, ThirtyFirstRowIsRefusedEveryWay)
{
    for (int language : {0, 1}) {
        Language = language;
        auto d = open(false, false);
        // Filling row one directly lets add_row fill the rest up to Max_Tests rows, alternating
        // between the two tests.
        d->Center_In_New_Grid("T1", 1, 3);
        for (int r = 2; r <= Max_Tests; ++r)
            add_row(*d, r % 2 ? "T1" : "T2");
        ASSERT_EQ(d->New_Row_Count, Max_Tests + 1);

        Dialog_Script script;
        script.answer(IDOK).answer(IDOK).answer(IDOK);
        // Three ways to add a row are tried: the Add button, Enter in the note column of the last
        // row, and a click below the last row. Each one is refused with the same box.
        d->Add_ButtonClick();
        d->Grid->Select_Cell(6, Max_Tests);
        d->GridKeyPress(Qt::Key_Return);
        d->GridMouseDown(Qt::LeftButton, 1, d->New_Row_Count);
        EXPECT_EQ(d->New_Row_Count, Max_Tests + 1);
        ASSERT_EQ(script.shown().size(), 3u);
        for (const Shown_Box& box : script.shown())
            EXPECT_EQ(box.text, language == 0 ? "Протокол не может содержать больше 30 тестов."
                                              : "A protocol cannot hold more than 30 tests.");

        // A protocol that is full is still accepted.
        d->Ok_ButtonClick();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(list_from_text(Prot.Protocol_Tests).size(), Max_Tests);
    }
}

TEST_F(NewForm, OkBuildsTheProtocolAndShowsItInTheMainWindow)
{
    Language = 1;
    // Values left by a previous protocol, which Ok must reset to zero.
    Prot.Test_Norm_Fam[0] = 5;  // of the previous protocol
    Prot.Test_Max_Hex[2] = 7;
    // Set so the test can see Ok clear both flags and the file name shown in panel 3.
    From_File = 1;
    Meas_Complete = 1;
    form->StatusBar->Set_Panel_Text(3, "old.zun");
    auto d = open(false, false);
    type(*d, 2, 1, "5");
    choose_test(*d, 1, "T1");
    type(*d, 6, 1, "first note");
    d->Add_ButtonClick();
    type(*d, 2, 2, "7");
    type(*d, 5, 2, "1");
    choose_test(*d, 2, "T2");
    d->Add_ButtonClick();
    choose_test(*d, 3, "T1");
    d->Operator_Box->setCurrentIndex(0);
    emit d->Operator_Box->activated(0);
    d->Ok_ButtonClick();

    ASSERT_EQ(d->result(), QDialog::Accepted);
    // Three rows give three tests, the first test appearing twice.
    EXPECT_EQ(Prot.Protocol_Tests, "T1\r\nT2\r\nT1\r\n");
    QStringList tubes = list_from_text(Prot.Col_Tube[0]);
    for (QString& t : tubes)
        t = t.trimmed();
    // Row one's tubes 1 to 5 are labelled with the protocol number 42. Its two unnumbered
    // background tubes are labelled with the test name instead.
    EXPECT_EQ(tubes, QStringList({"1/42", "2/42", "3/42", "4/42", "5/42", "bg(T1)", "bg(T1)"}));
    EXPECT_EQ(list_from_text(Prot.Col_Sample[0]).last().trimmed(), "background");
    EXPECT_EQ(Prot.Test_Amount[0], 7);
    // Row two runs from 6 to 7 with one background tube: 2 + 1.
    EXPECT_EQ(Prot.Test_Amount[1], 3);  // 6, 7 and one background tube
    EXPECT_EQ(list_from_text(Prot.Col_Tube[1]).first().trimmed(), "6/42");
    EXPECT_EQ(Prot.Test_Background[1], 1);
    EXPECT_EQ(Prot.Test_Note[0], "first note");
    EXPECT_EQ(Prot.Test_Lim[1][1], 3.0f);
    EXPECT_EQ(Prot.Test_Code[0], 0xA4);
    EXPECT_EQ(Prot.Test_Code[1], 0xA1);
    EXPECT_EQ(Prot.Test_Norm_Fam[0], 0.0f);
    EXPECT_EQ(Prot.Test_Max_Hex[2], 0.0f);

    EXPECT_FALSE(form->TestEnable->isHidden());
    EXPECT_EQ(form->TestEnable->count(), 3);
    EXPECT_EQ(form->TestEnable->itemText(1), "T2");
    EXPECT_EQ(form->TestEnable->currentIndex(), 0);
    EXPECT_EQ(form->Operator_label->text(), "Ivan");
    EXPECT_EQ(form->Protocol_label->text(), "42");
    EXPECT_EQ(form->StatusBar->Panel_Text(3), "");
    EXPECT_EQ(Protocol_Created, 1);
    EXPECT_EQ(From_File, 0);
    EXPECT_EQ(Meas_Complete, 0);
}

TEST_F(NewForm, NoteTypedAndEnteredPrintsNoWarning)
{
    Language = 1;
    auto d = open(false, false);
    // The dialog must be the active window so that clicks and keys reach the focused widget.
    QApplication::setActiveWindow(d.get());
    choose_test(*d, 1, "T1");
    add_row(*d, "T2");
    d->Operator_Box->setCurrentIndex(0);
    emit d->Operator_Box->activated(0);
    Qt_Warnings warnings;
    // A click on the note cell, then typing: the first key opens the editor.
    const QRect note = d->Grid->visualRect(d->Grid->model()->index(0, 6));
    // A press followed by a release, so the grid sees a whole click.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, note.center(), d->Grid->viewport()->mapToGlobal(note.center()), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d->Grid->viewport(), &click);
    }
    ASSERT_EQ(d->Grid->Col(), 6);
    const auto key = [](int code, const QString& text = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    };
    for (const QString letter : {"n", "o", "t", "e"})
        key(Qt::Key_A, letter);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the note's editor is open";
    // Enter ends the note and moves to the next row; then Ok.
    key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d->Grid->Row(), 2);
    EXPECT_EQ(d->Grid->Col(), 1);
    EXPECT_EQ(cell(*d, 6, 1), "note");
    d->Ok_Button->click();
    QApplication::processEvents();
    // The dialog is destroyed before the warnings are read, so warnings raised during destruction
    // are caught too.
    d.reset();

    EXPECT_EQ(Prot.Test_Note[0], "note");
    EXPECT_EQ(warnings.messages().join('\n').toStdString(), "");
}

TEST_F(NewForm, MissingOperatorOnlyAsks)
{
    // With no operators the box stays empty, and Ok must ask before going on.
    form->Operator.clear();
    auto d = open(true, false);
    choose_test(*d, 1, "T2");
    Dialog_Script script;
    script.answer(IDNO).answer(IDYES);
    // No keeps the dialog open; the second Ok, answered Yes, accepts it with an empty operator.
    d->Ok_ButtonClick();
    EXPECT_NE(d->result(), QDialog::Accepted);
    d->Ok_ButtonClick();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, "Вы забыли заполнить имя Оператора! Продолжить?");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(form->Operator_label->text(), "");
    // With numbered background and the Russian interface, the third tube line is the second
    // background tube, 3.
    EXPECT_EQ(Prot.Col_Tube[0].split("\r\n").at(2).trimmed(), "3/фон(T2)");
}

TEST_F(NewForm, CancelChangesNothing)
{
    Prot.Protocol_Tests = "OLD\r\n";
    Prot.Test_Amount[0] = 4;
    Protocol_Created = 1;
    Meas_Complete = 1;
    auto d = open(false, false);
    choose_test(*d, 1, "T1");
    Dialog_Script script;
    script.answer(IDNO).answer(IDYES);
    // No leaves the dialog open; the second Cancel, answered Yes, rejects it.
    d->Cancel_ButtonClick();
    EXPECT_TRUE(d->isVisible());
    d->Cancel_ButtonClick();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(script.shown().at(0).text, "Вы действительно хотите выйти без сохранения результатов?");
    // A rejected dialog leaves the previous protocol, its flags and the hidden test list of the
    // main window as they were.
    EXPECT_EQ(Prot.Protocol_Tests, "OLD\r\n");
    EXPECT_EQ(Prot.Test_Amount[0], 4);
    EXPECT_EQ(Protocol_Created, 1);
    EXPECT_EQ(Meas_Complete, 1);
    EXPECT_TRUE(form->TestEnable->isHidden());
}

TEST_F(NewForm, DeletingARowMovesTheRowsBelowUp)
{
    auto d = open(false, true);
    d->Center_In_New_Grid("T1", 1, 3);
    add_row(*d, "T2");
    add_row(*d, "T1");
    type(*d, 6, 3, "third");
    // The cursor stands on row 2, which is the row Delete removes.
    d->Grid->Select_Cell(1, 2);

    Dialog_Script script;
    script.answer(IDNO).answer(IDYES);
    // No keeps the row; Yes deletes it, and row 3's test and note move up into row 2.
    d->Delete_ButtonClick();
    EXPECT_EQ(d->New_Row_Count, 4);
    d->Delete_ButtonClick();
    EXPECT_EQ(script.shown().at(0).text, "Вы действительно хотите удалить текущую строку?");
    EXPECT_EQ(d->New_Row_Count, 3);
    EXPECT_EQ(cell(*d, 3, 2), "T1");
    EXPECT_EQ(cell(*d, 6, 2), "third");
    EXPECT_EQ(cell(*d, 3, 3), "");
    EXPECT_EQ(d->Grid->Row(), 2);

    // Of two deletes both answered Yes, only the first removes a row; the last row cannot be
    // deleted.
    script.answer(IDYES).answer(IDYES);
    d->Delete_ButtonClick();
    d->Delete_ButtonClick();  // the only row stays
    EXPECT_EQ(d->New_Row_Count, 2);
    EXPECT_EQ(cell(*d, 3, 1), "T1");
}

TEST_F(NewForm, EditorsRefuseLineBreaks)
{
    auto d = open(false, false);
    d->Num_protocol->selectAll();
    // Text holding a line break is refused as a whole, so the field keeps "0".
    d->Num_protocol->insert("15\n16");
    EXPECT_EQ(d->Num_protocol->text(), "0");
    d->Num_protocol->selectAll();
    d->Num_protocol->insert("15");
    EXPECT_EQ(d->Num_protocol->text(), "15");
    ASSERT_NE(d->Grid->Editor_Validator, nullptr);
    QString pasted = "a\r\nb";
    int position = 0;
    // The grid's cell editor refuses a pasted CR LF in the same way.
    EXPECT_EQ(d->Grid->Editor_Validator->validate(pasted, position), QValidator::Invalid);
}
