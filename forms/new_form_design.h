#pragma once
// The new-protocol dialog's controls as designed: positions, Russian
// captions, colours and fonts. The dialog class wires their events.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

class TCombo_Box;
class TStringGrid;
class TUpDown;

class New_Form_Design {
public:
    void Setup_Design(QDialog* form);

    TStringGrid* Grid = nullptr;
    QPushButton* Add_Button = nullptr;
    QPushButton* Delete_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
    QPushButton* Ok_Button = nullptr;
    TCombo_Box* Test_Box = nullptr;  // laid over the test cell of the current row
    QComboBox* Operator_Box = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Num_protocol = nullptr;
    TUpDown* UpDown1 = nullptr;
    TUpDown* Up_down = nullptr;  // laid over the background-count cell of the current row
};

// The row marks of the grid's first column.
QPixmap correct_row_mark();
QPixmap faulty_row_mark();
