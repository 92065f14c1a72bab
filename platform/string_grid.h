#pragma once
#include <QTableWidget>

// A text grid addressed as Cells(column, row), whose row 0 is a fixed title
// row that does not scroll (it is the table's header). Row counts include it.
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
    void Set_DefaultRowHeight(int height);

    // Background of the title row and of the tube cells.
    void Set_Colors(const QColor& fixed, const QColor& cells);

    // The area inside the border and beside the scroll bar, title row included;
    // known before the grid is first shown.
    int ClientWidth() const;
    int ClientHeight() const;
};
