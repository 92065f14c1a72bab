#pragma once
#include <QFontMetrics>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <unordered_map>

class QValidator;

// A text grid addressed as Cells(column, row), whose row 0 is a fixed title
// row that does not scroll (it is the table's header). Row counts include it.
// The grid paints every cell itself (background, text 2 pixels in from the
// left, a title too wide for its column in smaller characters) and then lets
// its owner paint over it; the owner also decides which cells may be
// selected, and hears edits, clicks, pointer moves and keys.
class TStringGrid : public QTableWidget {
public:
    TStringGrid(int columns, int rows, QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount() + 1; }
    void Set_RowCount(int rows);

    QString Cells(int column, int row) const;
    void Set_Cell(int column, int row, const QString& text);

    int ColWidths(int column) const;
    // A width of -1 hides the column.
    void Set_ColWidth(int column, int width);
    // Rows are this high plus one grid line.
    void Set_DefaultRowHeight(int height);
    int RowHeight() const { return row_height_; }
    static constexpr int GridLineWidth = 1;

    // Background of the title row and of the tube cells.
    void Set_Colors(const QColor& fixed, const QColor& cells);
    QColor Fixed_Color() const { return fixed_color_; }
    QColor Cell_Color() const { return cell_color_; }

    // The area inside the border and beside the scroll bar, title row included;
    // known before the grid is first shown.
    int ClientWidth() const;
    int ClientHeight() const;
    void Set_ClientWidth(int width);
    void Set_ClientHeight(int height);

    // The text trimmed and preceded by as many blanks as bring it to the
    // middle of the column, measured in the grid's font; an empty text stays empty.
    // The blank is measured once per font, and each text once.
    QString Centred_Text(const QString& text, int column) const;
    // The same appended to `out`: a column's text is built without a string per cell.
    void Append_Centred(QString& out, QStringView text, int column) const;
    // The same for a column `column_width` wide, for callers that centre
    // many texts while the widths stay as they are.
    void Append_Centred_In_Width(QString& out, QStringView text, int column_width) const;

    // The current cell, and the first tube row in view (both count the title row).
    int Col() const;
    int Row() const;
    void Set_Current(int column, int row);
    // Moves the current cell as a key or a click would: only when
    // On_Select_Cell allows it.
    void Select_Cell(int column, int row);
    int TopRow() const;

    std::function<void(QPainter&, int column, int row, const QRect& rect, bool selected)> On_Draw_Cell;
    std::function<bool(int column, int row)> On_Select_Cell;
    // While a cell is edited its text follows the editor, key by key.
    std::function<void(int column, int row)> On_Get_Edit_Text;  // an editor opens
    std::function<void(int column, int row, const QString& text)> On_Set_Edit_Text;
    std::function<void(Qt::MouseButton button, int column, int row)> On_Mouse_Down;
    std::function<void(int column, int row)> On_Mouse_Move;
    std::function<bool(int key)> On_Key_Down;  // true when the key was handled
    std::function<void()> On_Top_Left_Changed;
    const QValidator* Editor_Validator = nullptr;  // refuses what may not be typed into a cell

    // Used by the grid's header and cell painter.
    void Paint_Cell(QPainter& painter, int column, int row, const QRect& rect, bool selected) const;
    void Mouse_Down(Qt::MouseButton button, int column, int row);
    void Mouse_Move(int column, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool may_select(const QModelIndex& index) const;

    int row_height_ = 18;
    QColor fixed_color_ = Qt::lightGray;
    QColor cell_color_ = Qt::white;

    // Cheap for the short texts of grid cells.
    // Transparent: a text is looked up without a string made of it.
    struct Text_Hash {
        using is_transparent = void;
        size_t operator()(QStringView text) const noexcept;
    };
    // What centring needs of the font last centred in.
    struct Centring_Metrics {
        QFont font;
        QFontMetrics metrics;
        int blank_advance_64;  // in 1/64 pixel
        std::unordered_map<QString, int, Text_Hash, std::equal_to<>> text_widths;
        static constexpr qsizetype Most_Texts = 20000;
    };
    mutable std::optional<Centring_Metrics> centring_;
};

// How many blanks put a text `half` pixels in from the left, as Centred_Text
// counts them: one less than the shortest run of blanks at least `half` wide.
int centring_blanks(int half, int blank_advance_64);
