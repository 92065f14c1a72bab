/*
 * Emulates a grid whose row 0 is a title row by using the QTableWidget's horizontal header as that
 * row. Grid row r above 0 is table row r - 1, and RowCount adds the header back. Cells, Set_Cell
 * and Set_RowCount all apply that shift. Set_DefaultRowHeight gives the header the body's row
 * height so the title row matches the others.
 */
#include "platform/string_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

TStringGrid::TStringGrid(int columns, int rows, QWidget* parent) : QTableWidget(0, columns, parent)
{
    verticalHeader()->hide();
    // Fixed sizes and no clicks or highlighting keep the header acting as a plain row rather than
    // a control.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // A minimum of 0 lets very narrow column widths and row heights take effect.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeping the scroll bar always shown lets ClientWidth subtract its width before the grid is
    // laid out.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Each column gets a header item here, so Set_Cell on row 0 always finds one to set.
    for (int c = 0; c < columns; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    Set_RowCount(rows);
}

void TStringGrid::Set_RowCount(int rows)
{
    // For example, 5 grid rows give 4 table rows; 0 or 1 give none.
    setRowCount(qMax(0, rows - 1));
}

QString TStringGrid::Cells(int column, int row) const
{
    // A body cell never written has no item and reads as an empty string.
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(column) : item(row - 1, column);
    return cell ? cell->text() : QString();
}

void TStringGrid::Set_Cell(int column, int row, const QString& text)
{
    // Out-of-range cells are ignored without an error.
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
    // A hidden column reads back as -1, matching what Set_ColWidth takes.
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
    verticalHeader()->setDefaultSectionSize(height);
    // The header's height is fixed to the row height so the title row lines up with the body rows.
    horizontalHeader()->setFixedHeight(height);
}

void TStringGrid::Set_Colors(const QColor& fixed, const QColor& cells)
{
    setStyleSheet(QString("QTableWidget { background-color: %1; gridline-color: #808080; }"
                          "QHeaderView::section { background-color: %2; border: 0px;"
                          " border-right: 1px solid #808080; border-bottom: 1px solid #808080; }")
                      .arg(cells.name(), fixed.name()));
}

int TStringGrid::ClientWidth() const
{
    // Uses the style's scroll-bar width rather than the bar's current size, which is not known
    // until the grid is shown.
    const int scroll_bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                               ? 0
                               : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width() - 2 * frameWidth() - scroll_bar;
}

int TStringGrid::ClientHeight() const
{
    return height() - 2 * frameWidth();
}
