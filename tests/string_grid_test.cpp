#include "platform/widgets/storable_text_validator.h"
#include "platform/widgets/string_grid.h"
#include "zero_blank_font.h"

#include <QApplication>
#include <QMouseEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The editor the grid opened on its current cell.
QLineEdit* open_editor(TStringGrid& grid)
{
    grid.editItem(grid.item(grid.Row() - 1, grid.Col()));
    return grid.viewport()->findChild<QLineEdit*>();
}

} // namespace

TEST(StringGrid, SelectCellMovesOnlyWhereTheOwnerAllows)
{
    TStringGrid grid(4, 5);
    grid.Set_Current(1, 1);
    std::vector<std::pair<int, int>> asked;
    grid.On_Select_Cell = [&](int c, int r) {
        asked.emplace_back(c, r);
        return c != 3;
    };

    grid.Select_Cell(2, 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 2);
    grid.Select_Cell(3, 4);  // refused
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 2);
    grid.Select_Cell(2, 2);  // the current cell: nothing to ask
    grid.Select_Cell(1, 5);  // beyond the rows
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 2}, {3, 4}}));
}

TEST(StringGrid, OwnerMayMoveElsewhereWhileRefusing)
{
    TStringGrid grid(5, 3);
    grid.Set_Current(1, 1);
    grid.On_Select_Cell = [&](int c, int r) {
        if (c != 2)
            return true;
        grid.Select_Cell(3, r);  // column 2 is skipped
        return false;
    };
    grid.Select_Cell(2, 2);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
}

TEST(StringGrid, CellFollowsTheEditorKeyByKey)
{
    TStringGrid grid(3, 3);
    grid.show();
    grid.Set_Cell(1, 1, "old");
    grid.Set_Current(1, 1);
    QString text_when_opened;
    grid.On_Get_Edit_Text = [&](int c, int r) { text_when_opened = grid.Cells(c, r); };

    QLineEdit* editor = open_editor(grid);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(text_when_opened, "old");
    editor->setCursorPosition(1);
    editor->insert("X");
    EXPECT_EQ(grid.Cells(1, 1), "oXld");
    EXPECT_EQ(editor->cursorPosition(), 2);  // typing goes on where it was
    editor->insert("Y");
    EXPECT_EQ(grid.Cells(1, 1), "oXYld");
}

TEST(StringGrid, EditorRefusesWhatTheValidatorRefuses)
{
    TStringGrid grid(3, 3);
    grid.show();
    Storable_Text_Validator validator;
    grid.Editor_Validator = &validator;
    grid.Set_Cell(2, 1, "note");
    grid.Set_Current(2, 1);
    QLineEdit* editor = open_editor(grid);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert("one\r\ntwo");
    EXPECT_EQ(grid.Cells(2, 1), "note");
    editor->insert("Проба");
    EXPECT_EQ(grid.Cells(2, 1), "Проба");
}

TEST(StringGrid, CentredTextStandsInTheMiddleOfItsColumn)
{
    TStringGrid grid(2, 2);
    grid.Set_ColWidth(0, 100);
    grid.Set_ColWidth(1, 4);
    const QFontMetrics metrics(grid.font());
    const QString centred = grid.Centred_Text("  12 ", 0);
    const QString blanks = centred.left(centred.indexOf('1'));
    EXPECT_EQ(centred.mid(blanks.size()), "12");
    EXPECT_TRUE(blanks.trimmed().isEmpty());
    const int half = (100 - metrics.horizontalAdvance("12")) / 2;
    EXPECT_LT(metrics.horizontalAdvance(blanks), half);
    EXPECT_GE(metrics.horizontalAdvance(blanks + ' '), half);
    EXPECT_EQ(grid.Centred_Text("wide text", 1), "wide text");  // no room: no blank
    EXPECT_EQ(grid.Centred_Text("   ", 0), "");                  // nothing to centre: no blank
}

namespace {

// Centring measured blank by blank: grow a run of blanks one at a time until
// it is at least half the free width, then take one blank off. An empty text
// has nothing to centre.
QString centred_by_measuring(const QFont& font, const QString& text, int column_width)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QFontMetrics metrics(font);
    const int half = (column_width - metrics.horizontalAdvance(trimmed)) / 2;
    QString blanks;
    do
        blanks += u' ';
    while (metrics.horizontalAdvance(blanks) < half && blanks.size() < 1000);
    blanks.chop(1);
    return blanks + trimmed;
}

QFont font_of(const QString& family, double point_size, int pixel_size = 0, bool bold = false)
{
    QFont font(family);
    if (pixel_size > 0)
        font.setPixelSize(pixel_size);
    else
        font.setPointSizeF(point_size);
    font.setBold(bold);
    return font;
}

} // namespace

// Counting blanks gives what measuring them one by one gave, for every font
// (whole and fractional blank widths, a blank of 0 pixels) and text.
TEST(StringGrid, CentredTextCountsTheBlanksThatMeasuringGave)
{
    std::vector<QFont> fonts = {
        QFont(),
        font_of("Liberation Sans", 8),
        font_of("Liberation Sans", 9.5, 0, true),
        font_of("Liberation Serif", 11),
        font_of("DejaVu Sans", 7.25),
        font_of("DejaVu Sans Mono", 10),
        font_of("Liberation Mono", 0, 13),
        font_of("DejaVu Serif", 0, 23, true),
        font_of("Nimbus Sans Narrow", 14.5),
    };
    QFont unhinted = font_of("DejaVu Serif", 9.3);  // advances in fractions of a pixel
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    fonts.push_back(unhinted);
    // Tiny pixel sizes of the installed fonts, whose blanks may have no advance.
    for (int pixels = 1; pixels <= 3; ++pixels)
        for (const char* family : {"Liberation Sans", "DejaVu Sans", "Liberation Mono"})
            fonts.push_back(font_of(family, 0, pixels));

    const QString texts[] = {"", "1", " 12 ", "A_1", "Иванов", "фон", "3.50", "-0.5", "Специфика",
                             "1234567890123456789012345", "a b  c", "\t x"};
    const std::vector<int> widths = {-1, 0, 1, 4, 17, 64, 85, 96, 124, 333};
    TStringGrid grid(1, 2);
    const auto compare = [&](const QFont& font, const std::vector<int>& column_widths, const auto& table_texts) {
        grid.setFont(font);
        for (const int width : column_widths) {
            grid.Set_ColWidth(0, width);
            const int column_width = grid.ColWidths(0);
            // Appended to a column's text built so far, the same text follows it.
            QString column_text = "x\r\n", appended_in_width = column_text;
            for (const QString& text : table_texts) {
                const QString expected = centred_by_measuring(font, text, column_width);
                ASSERT_EQ(grid.Centred_Text(text, 0), expected)
                    << font.toString().toStdString() << ", width " << column_width << ", " << text.toStdString();
                const QString before = column_text;
                grid.Append_Centred(column_text, text, 0);
                grid.Append_Centred_In_Width(appended_in_width, text, column_width);
                ASSERT_EQ(column_text, before + expected) << text.toStdString();
                ASSERT_EQ(appended_in_width, column_text) << text.toStdString();
            }
        }
    };
    for (const QFont& font : fonts)
        compare(font, widths, texts);
    // A blank of no advance at all, whatever fonts the machine has: every
    // run of blanks measures 0 (measuring runs of up to 1000 is slow).
    const QFont zero_blank = zero_blank_font(11);
    ASSERT_EQ(QFontMetricsF(zero_blank).horizontalAdvance(QString(1000, u' ')), 0);
    ASSERT_GT(QFontMetrics(zero_blank).horizontalAdvance("12"), 0);
    compare(zero_blank, {0, 17, 124}, texts);
    // Wide columns, up to the longest run of blanks (measuring them is slow).
    for (const QFont& font : {fonts[0], fonts[4]})
        compare(font, {2500, 70000}, std::vector<QString>{"", "3.50"});
}

TEST(StringGrid, ClientWidthCanBeSetBack)
{
    TStringGrid grid(2, 2);
    grid.Set_ClientWidth(300);
    EXPECT_EQ(grid.ClientWidth(), 300);
}

TEST(StringGrid, PressIsHeardAfterTheCellWasSelectedOrRefused)
{
    TStringGrid grid(3, 4);
    grid.Set_DefaultRowHeight(18);
    grid.resize(300, 200);
    grid.show();
    grid.Set_Current(0, 1);
    QStringList heard;
    grid.On_Select_Cell = [&](int c, int r) {
        heard << QString("select %1,%2").arg(c).arg(r);
        return c != 2;
    };
    grid.On_Mouse_Down = [&](Qt::MouseButton, int c, int r) { heard << QString("down %1,%2").arg(c).arg(r); };
    auto press = [&](int column, int row) {
        const QPoint at = grid.visualRect(grid.model()->index(row - 1, column)).center();
        QMouseEvent event(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &release);
    };
    press(1, 2);
    press(2, 3);
    EXPECT_EQ(heard, QStringList({"select 1,2", "down 1,2", "select 2,3", "down 2,3"}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
}
