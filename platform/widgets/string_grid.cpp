/*
 * Builds TStringGrid on QTableWidget, with the horizontal header standing in for grid row 0, so
 * each public row number is the table row plus one. Header sections and cells are both painted by
 * Paint_Cell, reached through the private Title_Row header and Cell_Painter delegate, and both
 * pass presses and pointer moves to the owner. Clicks, drags, cursor keys and opening editors all
 * ask may_select, which consults On_Select_Cell. Centring pads a text with blanks, using a width
 * table cached per font.
 */
#include "platform/widgets/string_grid.h"

#include "platform/widgets/caption_fit.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

// The title row: painted like a cell of the grid, then by the owner.
class Title_Row : public QHeaderView {
public:
    explicit Title_Row(TStringGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid)
    {
        setMouseTracking(true);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int column) const override
    {
        // Header sections are painted as row 0 and never selected. The save and restore keep
        // Paint_Cell's font and pen from leaking into the header's own drawing.
        painter->save();
        grid_->Paint_Cell(*painter, column, 0, rect, false);
        painter->restore();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handler is not called, so the header itself never reacts. A press past the last
        // column gives -1, which Mouse_Down drops.
        grid_->Mouse_Down(event->button(), logicalIndexAt(event->position().toPoint()), 0);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        grid_->Mouse_Move(logicalIndexAt(event->position().toPoint()), 0);
    }

private:
    TStringGrid* grid_;
};

class Cell_Painter : public QStyledItemDelegate {
public:
    explicit Cell_Painter(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        // Table row r is grid row r + 1, because row 0 is the header.
        grid_->Paint_Cell(*painter, index.column(), index.row() + 1, option.rect, selected);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(grid_->Editor_Validator);
        const int column = index.column(), row = index.row() + 1;
        if (grid_->On_Get_Edit_Text)
            grid_->On_Get_Edit_Text(column, row);
        // textEdited comes only from the user, not from setText in setEditorData, so the cell
        // follows the typing without echoing. The cell is made current first, so the owner hears
        // the change for the current cell.
        QObject::connect(editor, &QLineEdit::textEdited, grid_, [this, column, row](const QString& text) {
            grid_->setCurrentCell(row - 1, column);
            grid_->Set_Cell(column, row, text);
            if (grid_->On_Set_Edit_Text)
                grid_->On_Set_Edit_Text(column, row, text);
        });
        return editor;
    }

    // The cell follows the editor as it is typed; giving the editor back its
    // own text would move its cursor to the end.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }

protected:
    // Enter ends the edit at once, then reaches the grid, which may move on.
    // Qt's own handling would commit the editor only later, after the grid
    // had moved on and closed it.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* line = qobject_cast<QLineEdit*>(object);
        // Enter on text the validator does not accept falls through to Qt's handling. Otherwise a
        // copy of the key reaches the grid, and so On_Key_Down, after the commit, and returning
        // true keeps the editor from seeing it again.
        if (line && event->type() == QEvent::KeyPress && line->hasAcceptableInput()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                emit commitData(line);
                emit closeEditor(line, QAbstractItemDelegate::NoHint);
                QKeyEvent enter(key->type(), key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(grid_, &enter);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TStringGrid* grid_;
};

} // namespace

TStringGrid::TStringGrid(int columns, int rows, QWidget* parent) : QTableWidget(0, columns, parent)
{
    // The vertical scroll bar is kept always on so ClientWidth can allow for it before the grid is
    // shown. Each column gets a header item, so writing row 0 in Set_Cell always finds one.
    setHorizontalHeader(new Title_Row(this));
    setItemDelegate(new Cell_Painter(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setShowGrid(true);
    setWordWrap(false);
    setMouseTracking(true);
    for (int c = 0; c < columns; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    Set_RowCount(rows);
    // Scrolling changes TopRow, so the owner hears every change of the scroll bar's value.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (On_Top_Left_Changed)
            On_Top_Left_Changed();
    });
}

void TStringGrid::Set_RowCount(int rows)
{
    // Here rows counts the title row: 10 gives 9 table rows, and 0, 1 or a negative count gives
    // none.
    setRowCount(qMax(0, rows - 1));
}

QString TStringGrid::Cells(int column, int row) const
{
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(column) : item(row - 1, column);
    return cell ? cell->text() : QString();
}

void TStringGrid::Set_Cell(int column, int row, const QString& text)
{
    // Writes outside the grid are ignored. A tube cell gets its item on first write, and until
    // then it reads as empty.
    if (column < 0 || column >= columnCount() || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        horizontalHeaderItem(column)->setText(text);
        return;
    }
    if (QTableWidgetItem* cell = item(row - 1, column))
        cell->setText(text);
    else
        setItem(row - 1, column, new QTableWidgetItem(text));
}

int TStringGrid::ColWidths(int column) const
{
    // A hidden column reports -1, the same value that Set_ColWidth takes to hide one.
    return isColumnHidden(column) ? -1 : columnWidth(column);
}

void TStringGrid::Set_ColWidth(int column, int width)
{
    setColumnHidden(column, width < 0);
    if (width >= 0)
        setColumnWidth(column, width);
}

void TStringGrid::Set_DefaultRowHeight(int height)
{
    row_height_ = height;
    // With the grid line included, height 18 gives 19-pixel rows and title row.
    verticalHeader()->setDefaultSectionSize(height + GridLineWidth);
    horizontalHeader()->setFixedHeight(height + GridLineWidth);
}

void TStringGrid::Set_Colors(const QColor& fixed, const QColor& cells)
{
    fixed_color_ = fixed;
    cell_color_ = cells;
    QPalette p = palette();
    // Base fills only the viewport outside the cells; the cells themselves are painted from
    // cell_color_ in Paint_Cell.
    p.setColor(QPalette::Base, cells);
    setPalette(p);
    viewport()->update();
}

int TStringGrid::ClientWidth() const
{
    const int scroll_bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                               ? 0
                               : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width() - 2 * frameWidth() - scroll_bar;
}

int TStringGrid::ClientHeight() const
{
    return height() - 2 * frameWidth();
}

void TStringGrid::Set_ClientWidth(int width)
{
    // Keeps the border and scroll bar and sets only the inside: a 300-wide grid with client width
    // 280, asked for 250, becomes 270 wide.
    resize(this->width() - ClientWidth() + width, height());
}

void TStringGrid::Set_ClientHeight(int height)
{
    resize(width(), height + 2 * frameWidth());
}

// The blanks are counted, not measured one by one: a run of k blanks is
// k times the blank's advance wide (in 1/64 pixel), rounded half up to whole
// pixels, as the metrics measure a text. Bounded: a blank may measure 0
// pixels in some fonts, and no run is longer than 1000 blanks.
int centring_blanks(int half, int blank_advance_64)
{
    constexpr int Max_Run = 1000;
    if (half <= 0)
        return 0;
    if (blank_advance_64 <= 0)
        return Max_Run - 1;
    // The shortest run that is at least half wide, less one blank.
    const qint64 needed_64 = qint64(half) * 64 - 32;
    const qint64 run = std::max<qint64>(1, (needed_64 + blank_advance_64 - 1) / blank_advance_64);
    return int(std::min<qint64>(run, Max_Run)) - 1;
}

// FNV-1a over the UTF-16 units.
size_t TStringGrid::Text_Hash::operator()(QStringView text) const noexcept
{
    size_t hash = 14695981039346656037ull;
    // Each UTF-16 unit is XORed in, then multiplied, so a QStringView and a QString of the same
    // text hash alike.
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ull;
    return hash;
}

QString TStringGrid::Centred_Text(const QString& text, int column) const
{
    QString centred;
    Append_Centred(centred, text, column);
    return centred;
}

void TStringGrid::Append_Centred(QString& out, QStringView text, int column) const
{
    Append_Centred_In_Width(out, text, ColWidths(column));
}

void TStringGrid::Append_Centred_In_Width(QString& out, QStringView text, int column_width) const
{
    const QStringView trimmed = text.trimmed();
    // Blanks alone show nothing: a column text of many empty cells would be mostly blanks.
    if (trimmed.isEmpty())
        return;
    // A change of the grid's font drops the whole cache. The blank's advance is kept in 1/64
    // pixel, rounded, so a 3.3-pixel blank is stored as 211.
    if (!centring_ || centring_->font != font()) {
        const QFontMetricsF metrics(font());
        centring_.emplace(Centring_Metrics{font(), QFontMetrics(font()),
                                           int(std::lround(metrics.horizontalAdvance(QStringLiteral(" ")) * 64)), {}});
    }
    // Files repeat the same few texts (tube numbers, values, results) many
    // times over: each is measured once.
    auto& widths = centring_->text_widths;
    auto width = widths.find(trimmed);
    if (width == widths.end()) {
        // Once full, the table is emptied, not pruned, so it stays bounded and later texts are
        // measured again.
        if (qsizetype(widths.size()) >= Centring_Metrics::Most_Texts)
            widths.clear();
        const QString key = trimmed.toString();
        width = widths.emplace(key, centring_->metrics.horizontalAdvance(key)).first;
    }
    // For a 100-pixel column and a 41-pixel text, half is 29. A text wider than its column, or a
    // hidden column's -1, gives a negative half and so no blanks.
    const int half = (column_width - width->second) / 2;
    const int blanks = centring_blanks(half, centring_->blank_advance_64);
    const qsizetype start = out.size();
    // The string is grown once, then filled in place with the blanks and then the text.
    out.resize(start + blanks + trimmed.size());
    QChar* at = out.data() + start;
    std::fill_n(at, blanks, u' ');
    std::copy(trimmed.cbegin(), trimmed.cend(), at + blanks);
}

int TStringGrid::Col() const
{
    return currentColumn();
}

int TStringGrid::Row() const
{
    // With no current cell, currentRow is -1, so Row() reports 0 and Col() reports -1.
    return currentRow() + 1;
}

void TStringGrid::Set_Current(int column, int row)
{
    // Does not ask On_Select_Cell. The title row and cells outside the grid are ignored.
    if (row >= 1 && row < RowCount() && column >= 0 && column < ColCount())
        setCurrentCell(row - 1, column);
}

void TStringGrid::Select_Cell(int column, int row)
{
    // The cell that is already current is skipped, so the owner is not asked about it.
    if (row < 1 || row >= RowCount() || column < 0 || column >= ColCount() || (column == Col() && row == Row()))
        return;
    if (!On_Select_Cell || On_Select_Cell(column, row))
        setCurrentCell(row - 1, column);
}

int TStringGrid::TopRow() const
{
    const int first = rowAt(0);
    // rowAt(0) is -1 when there are no table rows; 1 is then reported.
    return first < 0 ? 1 : first + 1;
}

void TStringGrid::Paint_Cell(QPainter& painter, int column, int row, const QRect& rect, bool selected) const
{
    const QColor background = row == 0 ? fixed_color_ : selected ? palette().color(QPalette::Highlight) : cell_color_;
    painter.fillRect(rect, background);
    if (row == 0) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    const QRect text_place = rect.adjusted(2, 2, 0, 0);
    const QString text = Cells(column, row);
    // A title wider than its column is written smaller rather than cut or
    // over the column's line.
    painter.setFont(row == 0 ? font_to_fit(font(), text_place.width() - 1, text.trimmed()) : font());
    painter.setPen(selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    painter.drawText(text_place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // The owner draws last, over the background and text. Both callers restore the painter
    // afterwards.
    if (On_Draw_Cell)
        On_Draw_Cell(painter, column, row, rect, selected);
}

void TStringGrid::Mouse_Down(Qt::MouseButton button, int column, int row)
{
    if (On_Mouse_Down && column >= 0)
        On_Mouse_Down(button, column, row);
}

void TStringGrid::Mouse_Move(int column, int row)
{
    if (On_Mouse_Move && column >= 0)
        On_Mouse_Move(column, row);
}

bool TStringGrid::may_select(const QModelIndex& index) const
{
    // A point outside every cell is never selectable. Without On_Select_Cell, every valid cell is.
    return index.isValid() && (!On_Select_Cell || On_Select_Cell(index.column(), index.row() + 1));
}

// The cell is selected (or refused) first, then the owner hears the press.
void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A refused cell never reaches the base handler, so it is neither selected nor edited, yet the
    // owner still hears the press. A press outside any cell reaches neither.
    if (may_select(index))
        QTableWidget::mousePressEvent(event);
    if (index.isValid())
        Mouse_Down(event->button(), index.column(), index.row() + 1);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        Mouse_Move(index.column(), index.row() + 1);
    // A drag moves the current cell only where a click could.
    const bool dragged_elsewhere = event->buttons() != Qt::NoButton && index.isValid() && index != currentIndex();
    // Moves with no button held, or over the current cell, always reach the base handler.
    if (dragged_elsewhere && !may_select(index))
        return;
    QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // The owner sees each key first, including the Enter forwarded by the editor. Returning true
    // stops the grid's own navigation and editing.
    if (On_Key_Down && On_Key_Down(event->key()))
        return;
    QTableWidget::keyPressEvent(event);
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    // A key move onto a refused cell keeps the current cell rather than skipping past the refused
    // one.
    return may_select(next) ? next : currentIndex();
}

// Qt asks on every press and key; only an editor about to open needs the owner's consent.
bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opens = trigger == AllEditTriggers || (editTriggers() & trigger);
    // The owner is consulted only for AllEditTriggers or a trigger in editTriggers(). If it
    // refuses, the base is not called and no editor opens.
    return (!opens || may_select(index)) && QTableWidget::edit(index, trigger, event);
}
