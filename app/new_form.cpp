/*
 * Builds a new protocol from a grid of rows, where columns 1 and 2 give a tube range, 3 a test, 5
 * a count of background tubes and 6 a note, and column 4 shows background tube numbers derived
 * from the others. A test list over column 3 and an up-down over column 5 are laid on the current
 * cell. Each time a cell is left, Leave_Cell corrects its numbers and Check_Protocol_Rows marks
 * every row Ok or faulty in column 0. New_Row_Count is one past the last used row, and row 0 holds
 * the titles. FormActivate must run first to fill the lists and the first row; Ok turns the rows
 * into a Protocol and Commit_Protocol hands it to the shared Prot and the main window.
 */
#include "app/new_form.h"

#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/test_catalogue.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/storable_text_validator.h"
#include "platform/widgets/string_grid.h"
#include "platform/text/string_list.h"
#include "platform/text/text_to_int.h"
#include "platform/widgets/up_down.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Add and Delete grow or shrink the grid only beyond this count, so it never has fewer rows than
// the design.
constexpr int Design_Rows = 10;  // the title row and nine data rows

// Enter in a field moves the focus on to the next one.
class Enter_Moves_Focus : public QObject {
public:
    // The filter is a child of the field, so it is deleted with it.
    Enter_Moves_Focus(QWidget* field, QWidget* next) : QObject(field), next_(next) { field->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        next_->setFocus();
        // Returning true stops the field from also handling the Enter key.
        return true;
    }

private:
    QWidget* next_;
};

struct Caption {
    const char* russian;
    const char* english;
};

// Index c - 1 holds the title of grid column c, for c from 1 to 6.
constexpr Caption Column_Titles[] = {
    {"с", "from"}, {"по", "to"}, {"Тест", "Test"}, {"Фон", "Bg"}, {"Кол-во", "N_Bg"}, {"Примечание", "Note"},
};

QString in_language(const Caption& caption)
{
    // Any nonzero Language picks English.
    return QString::fromUtf8(Language != 0 ? caption.english : caption.russian);
}

} // namespace

TNew_Form::TNew_Form(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);
    Connect_Events();
}

TNew_Form::~TNew_Form()
{
    // The controls outlive this class while the dialog is taken down.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    Grid->On_Select_Cell = nullptr;
    Grid->On_Get_Edit_Text = nullptr;
    Grid->On_Key_Down = nullptr;
    Grid->On_Mouse_Down = nullptr;
    Grid->On_Mouse_Move = nullptr;
    Grid->On_Top_Left_Changed = nullptr;
    Grid->On_Draw_Cell = nullptr;
    Test_Box->On_Change = nullptr;
    Test_Box->On_Key_Down = nullptr;
    Test_Box->On_Close_Up = nullptr;
    Test_Box->On_Draw_Item = nullptr;
    Up_down->On_Click = nullptr;
}

void TNew_Form::Connect_Events()
{
    // Runs when first shown: a window manager may never activate the dialog.
    new Once_Events(this, [this] { FormActivate(); }, nullptr);

    // The validator is a child of the dialog, which deletes it.
    Grid->Editor_Validator = new Storable_Text_Validator(this);
    // The grid also asks about the current cell before editing it: no rules run then.
    Grid->On_Select_Cell = [this](int c, int r) {
        // The current cell is editable only in columns 1 to 3, 5 and 6 of a used row; for example,
        // with New_Row_Count 3, (2,2) gives true and (4,2) or (2,3) give false.
        if (c == Grid->Col() && r == Grid->Row())
            return c >= 1 && c != 4 && r < New_Row_Count;
        return GridSelectCell(c, r);
    };
    Grid->On_Get_Edit_Text = [this](int c, int r) { GridGetEditText(c, r); };
    Grid->On_Key_Down = [this](int key) { return GridKeyPress(key); };
    Grid->On_Mouse_Down = [this](Qt::MouseButton b, int c, int r) { GridMouseDown(b, c, r); };
    Grid->On_Mouse_Move = [this](int c, int r) { GridMouseMove(c, r); };
    Grid->On_Top_Left_Changed = [this] { GridTopLeftChanged(); };
    Grid->On_Draw_Cell = [this](QPainter& p, int c, int r, const QRect& rect, bool selected) {
        GridDrawCell(p, c, r, rect, selected);
    };

    connect(Add_Button, &QPushButton::clicked, this, &TNew_Form::Add_ButtonClick);
    connect(Delete_Button, &QPushButton::clicked, this, &TNew_Form::Delete_ButtonClick);
    connect(Ok_Button, &QPushButton::clicked, this, &TNew_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TNew_Form::Cancel_ButtonClick);

    Test_Box->On_Change = [this](int index) { Test_BoxChange(index); };
    Test_Box->On_Key_Down = [this](int key) { return Test_BoxKeyDown(key); };
    Test_Box->On_Close_Up = [this] { Test_BoxCloseUp(); };
    Test_Box->On_Draw_Item = [this](QPainter& p, const QRect& r, int i, bool s) { Test_BoxDrawItem(p, r, i, s); };
    Up_down->On_Click = [this](bool) { Up_downClick(); };

    // activated fires only when the user picks an item, so the index set in FormActivate proposes
    // no protocol number.
    connect(Operator_Box, &QComboBox::activated, this, &TNew_Form::Operator_BoxChange);
    // Enter moves from the operator to the protocol number and on to the grid.
    new Enter_Moves_Focus(Operator_Box, Num_protocol);
    new Enter_Moves_Focus(Num_protocol, Grid);
    Num_protocol->setValidator(new Storable_Text_Validator(Num_protocol));
}

void TNew_Form::FormActivate()
{
    const bool english = Language != 0;
    setWindowTitle(english ? "Creating New Protocol" : "Создание протокола");
    Label2->setText(english ? "Protocol №:" : "Протокол №:");
    Label1->setText(english ? "Operator:" : "Оператор:");
    Add_Button->setText(english ? "Add" : "Добавить");
    Delete_Button->setText(english ? "Delete" : "Удалить");
    Cancel_Button->setText(english ? "Cancel" : "Отмена");
    Ok_Button->setText("Ok");
    Label1->adjustSize();
    Label2->adjustSize();

    if (Main_Form) {
        setFont(Main_Form->font());
        Grid->setFont(Main_Form->font());
    }
    QFont bold = Operator_Box->font();
    bold.setBold(true);
    Operator_Box->setFont(bold);
    QPalette blue = Operator_Box->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    blue.setColor(QPalette::ButtonText, Qt::blue);
    Operator_Box->setPalette(blue);

    // The grid starts with one data row, row 1.
    New_Row_Count = 2;
    Test_Box->clear();
    if (Main_Form)
        Test_Box->addItems(Main_Form->Test);
    Test_Box->setCurrentIndex(0);
    // The dialog works on a copy of the two numbering settings taken when it opens.
    New_Num_Background = Num_Background;
    New_Num_Separate = Num_Separate;

    for (int c = 1; c <= 6; ++c)
        Center_In_New_Grid(in_language(Column_Titles[c - 1]), 0, c);
    Center_In_New_Grid("1", 1, 1);
    // With background numbering the first range ends one past the background count, e.g. a count
    // of 2 gives the range 1 to 3; without it the range is 1 to 1.
    Center_In_New_Grid(QString::number(New_Num_Background ? Default_Bg_Count + 1 : 1), 1, 2);
    Center_In_New_Grid(QString::number(Default_Bg_Count), 1, 5);
    // These cells are cleared directly: Center_In_New_Grid would ignore column 6 of a data row.
    for (int c : {3, 4, 6})
        Grid->Set_Cell(c, 1, QString());
    Grid->Set_Current(1, 1);
    Grid->Select_Cell(2, 1);
    // Column 4 is derived from the "to" value just written to column 2.
    Show_Bg_Numbers(1, Default_Bg_Count);

    // The test list covers cell (3,1) and is one pixel wider than the column; the grid's width is
    // kept so Add and Delete can put it back.
    Place_Overlay(Test_Box, 3, 1, Grid->ColWidths(3) + 1);
    Grid_Client_Width = Grid->ClientWidth();

    Operator_Box->clear();
    if (Main_Form)
        Operator_Box->addItems(Main_Form->Operator);
    Num_protocol->setText("0");
    if (Operator_Box->count() > 0) {
        Operator_Box->setFocus();
        Operator_Box->setCurrentIndex(0);
    }
}

// The arguments come as (text, row, column), the other way round from Set_Cell; notes in column 6
// of data rows are left as typed, while the title in row 0 is still centred.
void TNew_Form::Center_In_New_Grid(const QString& text, int row, int column)
{
    if (column == 6 && row > 0)
        return;
    Grid->Set_Cell(column, row, Grid->Centred_Text(text, column));
}

void TNew_Form::Show_Bg_Numbers(int row, int64_t n)
{
    // When the "to" cell is not a whole number, column 4 keeps its old text.
    if (const auto to = text_to_int(Grid->Cells(2, row)))
        Center_In_New_Grid(background_numbers_text(*to, n, New_Num_Background != 0), row, 4);
}

// The list box items are the tests FormActivate copied from the main window.
QStringList TNew_Form::Known_Tests() const
{
    QStringList tests;
    for (int i = 0; i < Test_Box->count(); ++i)
        tests << Test_Box->itemText(i);
    return tests;
}

std::vector<Protocol_Row> TNew_Form::Protocol_Rows() const
{
    std::vector<Protocol_Row> rows;
    for (int r = 1; r < New_Row_Count; ++r)
        rows.push_back({Grid->Cells(1, r), Grid->Cells(2, r), Grid->Cells(3, r), Grid->Cells(5, r), Grid->Cells(6, r)});
    return rows;
}

int TNew_Form::Check_Protocol_Rows()
{
    const QStringList statuses =
        row_statuses(Protocol_Rows(), Known_Tests(), New_Num_Separate != 0, New_Num_Background != 0);
    // An empty first entry stands for the title row, so New_Rows[r] is the status of grid row r.
    New_Rows = QStringList{QString()} + statuses;
    Grid->viewport()->update();
    // Returns 1 only when every status is "Ok".
    return statuses.count("Ok") == statuses.size() ? 1 : 0;
}

// The rules of a cell being left: numbers that break them are put back or
// limited, and the background numbers follow.
void TNew_Form::Leave_Cell(int column, int row)
{
    // Edit2 holds the cell's text from when editing began; with no numbers returned, a number cell
    // gets that text back.
    const auto numbers = leave_number_cell(column, Grid->Cells(1, row), Grid->Cells(2, row), Grid->Cells(5, row),
                                           Edit2, New_Num_Background != 0);
    const bool number_cell = column == 1 || column == 2 || column == 5;
    if (!numbers) {
        // Only a number cell takes back its text: Edit2 belongs to the cell last edited.
        if (number_cell)
            Center_In_New_Grid(Edit2, row, column);
    } else {
        if (column == 1 || column == 2) {
            Center_In_New_Grid(QString::number(numbers->to), row, 2);
            Center_In_New_Grid(QString::number(numbers->from), row, 1);
        } else if (column == 5) {
            Center_In_New_Grid(QString::number(numbers->count), row, 5);
        }
        Show_Bg_Numbers(row, numbers->count);
    }
    // The cell left is centred again whether or not its number was corrected; column 6 is skipped
    // by Center_In_New_Grid.
    Center_In_New_Grid(Grid->Cells(column, row), row, column);
}

void TNew_Form::Place_Overlay(QWidget* overlay, int column, int row, int width)
{
    // The grid's model row is one less than the grid row; the cell's corner is mapped from the
    // viewport into the dialog's coordinates.
    const QRect cell = Grid->visualRect(Grid->model()->index(row - 1, column));
    const QPoint top_left = Grid->viewport()->mapTo(this, cell.topLeft());
    // The up-down sits at the right edge of the cell, other overlays at its left: a cell at x 200
    // and 60 wide puts a 15-pixel up-down at x 245.
    const int left = overlay == Up_down ? top_left.x() + cell.width() - width : top_left.x();
    overlay->setGeometry(left, top_left.y(), width, cell.height());
    overlay->raise();
}

void TNew_Form::Hide_Overlays()
{
    Test_Box->Close_Quietly();
    Test_Box->hide();
    Up_down->hide();
}

void TNew_Form::Set_Editing(bool on)
{
    // The caller passes false for column 4, so its derived numbers can't be typed over.
    Grid->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool TNew_Form::GridSelectCell(int ACol, int ARow)
{
    if (ACol < 1 || ARow < 1)
        return false;  // the mark column and the title row are fixed
    const int c0 = Grid->Col(), r0 = Grid->Row();
    // The old cell is corrected first, so the row check below sees its corrected numbers.
    if (c0 >= 1 && r0 >= 1 && r0 < New_Row_Count)
        Leave_Cell(c0, r0);
    Check_Protocol_Rows();

    Set_Editing(ACol != 4);
    // Rows past the last used one can't be selected, and editing follows the column that stays
    // current.
    if (ARow >= New_Row_Count) {
        Set_Editing(Grid->Col() != 4);
        return false;
    }

    if (ACol == 3) {
        Place_Overlay(Test_Box, 3, ARow, Grid->ColWidths(3) + 1);
        Test_Box->show();
        Up_down->hide();
        const QStringList tests = Known_Tests();
        int k = test_index(tests, Grid->Cells(3, ARow).trimmed());
        // A row whose test is unknown copies the test of the row above, or is cleared when that
        // test is unknown too; the list then shows the first test.
        if (k < 0 && ARow > 1) {
            // A new row takes the test of the row above.
            k = test_index(tests, Grid->Cells(3, ARow - 1).trimmed());
            Center_In_New_Grid(k >= 0 ? tests[k] : QString(), ARow, 3);
        }
        if (k < 0 && !tests.isEmpty())
            k = 0;
        Test_Box->setCurrentIndex(k);
        Test_Box->setFocus();
        // The list opens only when the overlay is actually visible, which needs the dialog on
        // screen.
        if (Test_Box->isVisible())
            Test_Box->showPopup();
    } else if (ACol == 5) {
        Place_Overlay(Up_down, 5, ARow, 15);
        Up_down->show();
        Test_Box->Close_Quietly();
        Test_Box->hide();
        if (const auto n = text_to_int(Grid->Cells(5, ARow)))
            Up_down->Set_Position(*n);
    } else {
        Hide_Overlays();
    }

    // Coming from column 5 the move goes on to 3, otherwise to 5; false refuses column 4 itself.
    if (ACol == 4) {
        // The background numbers are not edited: the move skips them.
        Grid->Select_Cell(c0 == 5 ? 3 : 5, ARow);
        return false;
    }
    return true;
}

void TNew_Form::GridGetEditText(int column, int row)
{
    // Kept so Leave_Cell can put the text back when the new number breaks the rules.
    Edit2 = Grid->Cells(column, row);
}

bool TNew_Form::GridKeyPress(int key)
{
    // Only Enter is taken; other keys go to the grid.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const int c = Grid->Col(), r = Grid->Row();
    if (c >= 1 && c <= 5) {
        // Enter moves right, from column 3 straight to 5; in column 6 it moves to the next row, or
        // on the last used row adds one.
        Grid->Select_Cell(c == 3 ? 5 : c + 1, r);
    } else if (c == 6) {
        if (r >= New_Row_Count - 1) {
            Add_ButtonClick();
        } else {
            Grid->Select_Cell(1, r + 1);
            Grid->setFocus();
        }
    }
    return true;
}

void TNew_Form::GridMouseDown(Qt::MouseButton, int, int row)
{
    // A click on the first unused row adds a row.
    if (row == New_Row_Count)
        Add_ButtonClick();
}

void TNew_Form::GridMouseMove(int column, int row)
{
    QString hint;
    if (row == 0 && column == 4)
        hint = Language != 0 ? "Background tubes" : "Фоновые пробирки";
    else if (row == 0 && column == 5)
        hint = Language != 0 ? "Number of background tubes" : "Кол-во фоновых пробирок";
    // Any cell other than the titles of columns 4 and 5 clears the tooltip.
    Grid->horizontalHeader()->setToolTip(hint);
}

void TNew_Form::GridTopLeftChanged()
{
    Test_Box->Close_Quietly();
    Test_Box->hide();
    // Scrolling closes the test list and moves the selection to column 1 of the current row.
    Grid->Select_Cell(1, Grid->Row());
}

void TNew_Form::GridDrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected)
{
    // The title row and unselected data cells are left to the grid's own drawing.
    if (row == 0)
        return;
    if (column == 0) {
        painter.fillRect(rect, Grid->Fixed_Color());
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(rect.topRight(), rect.bottomRight());
        // Used rows get a mark from their status in New_Rows, centred for a 14-pixel-high image;
        // unused rows get only the background and line.
        if (row < New_Row_Count)
            painter.drawPixmap(rect.left() + 3, rect.top() + (rect.height() - 14) / 2,
                               New_Rows.value(row) == "Ok" ? correct_row_mark() : faulty_row_mark());
        return;
    }
    if (selected) {
        painter.fillRect(rect, QColor(128, 128, 192));
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, Grid->Cells(column, row).trimmed());
    }
}

void TNew_Form::Show_Message(const QString& russian, const QString& english)
{
    Show_In_Language({russian, "Внимание", MB_OK | MB_ICONWARNING}, {english, Dlg_Type::Warning, mbOK});
}

void TNew_Form::Add_ButtonClick()
{
    const QStringList tests = Known_Tests();
    for (int r = 1; r < New_Row_Count; ++r) {
        // A row is refused while any used row has a test not in the list, or when the rows reach
        // Max_Tests.
        if (test_index(tests, Grid->Cells(3, r).trimmed()) < 0) {
            Show_Message("Не заполнено одно из полей 'Тест'.", "Some 'Test' column is not filled.");
            return;
        }
    }
    if (New_Row_Count - 1 >= Max_Tests) {
        Show_Message("Протокол не может содержать больше 30 тестов.", "A protocol cannot hold more than 30 tests.");
        return;
    }
    ++New_Row_Count;
    if (New_Row_Count > Design_Rows)
        Grid->Set_RowCount(Grid->RowCount() + 1);
    const int r = New_Row_Count - 1;
    Grid->Select_Cell(1, r);
    Grid->setFocus();

    // With separate numbering each row starts at 1; otherwise it starts after the previous row's
    // "to", e.g. 12 gives 13, and with background numbering the range is made 13 to 13 +
    // Default_Bg_Count.
    int64_t from = 1;
    if (!New_Num_Separate)
        if (const auto previous_end = text_to_int(Grid->Cells(2, r - 1)))
            from = int64_t(*previous_end) + 1;
    Center_In_New_Grid(QString::number(from), r, 1);
    Center_In_New_Grid(QString::number(New_Num_Background ? from + Default_Bg_Count : from), r, 2);
    Center_In_New_Grid(QString::number(Default_Bg_Count), r, 5);
    Show_Bg_Numbers(r, Default_Bg_Count);
    // The width saved in FormActivate is put back after the row count may have changed.
    Grid->Set_ClientWidth(Grid_Client_Width);
    Grid->Select_Cell(2, r);
}

void TNew_Form::Delete_ButtonClick()
{
    const int answer = Show_In_Language(
        {"Вы действительно хотите удалить текущую строку?", "Внимание", MB_YESNO | MB_ICONQUESTION},
        {"Delete current row?", Dlg_Type::Confirmation, mbYes | mbNo});
    if (answer != IDYES)
        return;
    const int r = Grid->Row();
    // Only with more than one data row: e.g. deleting row 2 moves row 3 up to 2 and each later row
    // up by one, and the grid's last row gets empty text from the list's end.
    if (New_Row_Count > 2 && r >= 1 && r < New_Row_Count) {
        // The rows below move up; the last row used becomes empty.
        for (int c = 1; c <= 6; ++c) {
            QStringList lines;
            for (int row = 0; row < Grid->RowCount(); ++row)
                lines << Grid->Cells(c, row);
            lines.removeAt(r);
            for (int row = 1; row < Grid->RowCount(); ++row)
                Grid->Set_Cell(c, row, lines.value(row));
        }
    }
    Edit2.clear();
    if (Grid->RowCount() > Design_Rows)
        Grid->Set_RowCount(Grid->RowCount() - 1);
    if (New_Row_Count > 2)
        --New_Row_Count;
    // The selection goes to the last used row.
    Grid->Select_Cell(1, New_Row_Count - 1);
    Grid->setFocus();
    Grid->Set_ClientWidth(Grid_Client_Width);
}

void TNew_Form::Ok_ButtonClick()
{
    // Moving to column 6 makes the edited cell be left, so its numbers are corrected before the
    // check.
    Grid->Select_Cell(6, Grid->Row());
    if (!Check_Protocol_Rows()) {
        const auto faulty = std::find_if(New_Rows.cbegin() + 1, New_Rows.cend(), [](const QString& s) { return s != "Ok"; });
        // New_Rows starts with the title placeholder, so this index is the grid row of the first
        // faulty row.
        const int r = int(faulty - New_Rows.cbegin());
        const bool no_test = *faulty == "Test";
        Show_In_Language({no_test ? "Отсутствует имя Теста!" : "Проверьте нумерацию пробирок!",
                          "Ошибка при заполнении протокола", MB_OK | MB_ICONERROR},
                         {no_test ? "No Test name!" : "Check tubes designation in row!", Dlg_Type::Error, mbOK});
        // A missing test selects column 3, any other fault the "from" column.
        Grid->Select_Cell(no_test ? 3 : 1, r);
        Grid->setFocus();
        return;
    }
    // No current index means no operator was chosen; only a No answer stops the build.
    if (Operator_Box->currentIndex() < 0) {
        const int answer = Show_In_Language(
            {"Вы забыли заполнить имя Оператора! Продолжить?", "Внимание", MB_YESNO | MB_ICONQUESTION},
            {"No operator name! Continue?", Dlg_Type::Confirmation, mbYes | mbNo});
        if (answer == IDNO)
            return;
    }

    New_Protocol_Request request;
    request.rows = Protocol_Rows();
    request.number = Num_protocol->text();
    request.numbered_background = New_Num_Background != 0;
    request.english = Language != 0;
    if (Main_Form) {
        request.tests = Main_Form->Test;
        request.limits = Main_Form->Lim;
    }
    request.words = Channel_Types;
    request.centre = [](const QString& text, int column) {
        // Without the main window the text is only trimmed.
        return Main_Form ? Main_Form->Center_In_GRID(text, column) : text.trimmed();
    };
    // The rows were checked: a build can only fail for a grid changed behind the dialog's back.
    const auto protocol = build_new_protocol(request);
    if (!protocol)
        return;
    Commit_Protocol(*protocol);
    accept();
}

void TNew_Form::Commit_Protocol(const Protocol& protocol)
{
    // Prot is replaced whole; the main window's selector then lists the new protocol's tests.
    Prot = protocol;
    if (Main_Form) {
        {
            // Filled by the program, as the selector's own change is not.
            const QSignalBlocker quiet(Main_Form->TestEnable);
            Main_Form->TestEnable->clear();
            Main_Form->TestEnable->addItems(list_from_text(Prot.Protocol_Tests));
            Main_Form->TestEnable->setCurrentIndex(0);
        }
        Main_Form->TestEnable->setVisible(true);
        Main_Form->Operator_label->setText(Operator_Box->currentText());
        Main_Form->Protocol_label->setText(Num_protocol->text());
        Main_Form->StatusBar->Set_Panel_Text(3, QString());
    }
    // The flags mark a protocol made here, not read from a file and not yet measured.
    Protocol_Created = 1;
    From_File = 0;
    Meas_Complete = 0;
}

void TNew_Form::Cancel_ButtonClick()
{
    Grid->Select_Cell(6, Grid->Row());
    const int answer = Show_In_Language(
        {"Вы действительно хотите выйти без сохранения результатов?", "Внимание", MB_YESNO | MB_ICONQUESTION},
        {"Results are not saved. Exit without saving?", Dlg_Type::Confirmation, mbYes | mbNo});
    // Any answer but Yes keeps the dialog open with its rows.
    if (answer == IDYES)
        reject();
}

void TNew_Form::Test_BoxChange(int index)
{
    // Index -1, seen when the list is emptied, writes nothing.
    if (index >= 0)
        Center_In_New_Grid(Test_Box->itemText(index), Grid->Row(), 3);
}

bool TNew_Form::Test_BoxKeyDown(int key)
{
    int column = 0;
    // Left goes to column 2; Right, or Enter with the list closed, goes to column 5; other keys
    // return false so the box handles them.
    if (key == Qt::Key_Left)
        column = 2;
    else if (key == Qt::Key_Right || ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Test_Box->Dropped_Down()))
        column = 5;
    if (column == 0)
        return false;  // Enter in the opened list chooses, and the close-up moves on
    // The arrows leave the test as it was.
    Test_Box->Close_Quietly();
    Grid->setFocus();
    Grid->Select_Cell(column, Grid->Row());
    return true;
}

void TNew_Form::Test_BoxCloseUp()
{
    // The chosen test is checked at once, so the row's mark shows it.
    Check_Protocol_Rows();
    Grid->setFocus();
    Grid->Select_Cell(5, Grid->Row());
    // The direct call leaves column 5's cell and puts the up-down on it, as the grid's own
    // callback does not for the current cell.
    GridSelectCell(Grid->Col(), Grid->Row());
}

void TNew_Form::Test_BoxDrawItem(QPainter& painter, const QRect& rect, int index, bool selected)
{
    painter.fillRect(rect, selected ? QColor(Qt::yellow) : QColor(Qt::black));
    painter.setPen(selected ? QColor(Qt::blue) : QColor(Qt::green));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, Test_Box->itemText(index));
}

void TNew_Form::Up_downClick()
{
    // The new count goes into the current cell and the direct call to GridSelectCell makes
    // Leave_Cell correct it and update column 4.
    Center_In_New_Grid(QString::number(Up_down->Position()), Grid->Row(), Grid->Col());
    GridSelectCell(Grid->Col(), Grid->Row());
}

void TNew_Form::Operator_BoxChange()
{
    // Without a proposal for this operator the number stays as typed.
    if (const auto number = proposed_protocol_number(Protocol_Dat_Lines, Operator_Box->currentText()))
        Num_protocol->setText(QString::number(*number));
}

// Escape does not throw the rows away; Cancel asks first.
void TNew_Form::keyPressEvent(QKeyEvent* event)
{
    // QDialog closes on Escape by rejecting; swallowing the key keeps the dialog open.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
