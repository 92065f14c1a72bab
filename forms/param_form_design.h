#pragma once
// The device-parameters dialog as designed: one edit per device parameter
// with its arrows, two disabled option boxes, Ok and Cancel, in Russian.
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

class TUpDown;

class Param_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QLabel* Label1 = nullptr;  // first-tube offset
    QLabel* Label2 = nullptr;  // Fam gain
    QLabel* Label6 = nullptr;  // Fam offset
    QLabel* Label3 = nullptr;  // Hex gain
    QLabel* Label7 = nullptr;  // Hex offset
    QLabel* Label4 = nullptr;  // Fam background
    QLabel* Label5 = nullptr;  // Hex background
    QLabel* Label8 = nullptr;  // background error

    QLineEdit* Offset = nullptr;
    QLineEdit* Coef_fam = nullptr;
    QLineEdit* Offset_Fam = nullptr;
    QLineEdit* Coef_hex = nullptr;
    QLineEdit* Offset_Hex = nullptr;
    QLineEdit* Fon_fam = nullptr;
    QLineEdit* Fon_hex = nullptr;
    QLineEdit* Err_fon = nullptr;

    // The integer fields' arrows show their position in the field; the
    // gains' arrows are not linked to theirs.
    TUpDown* UpDown_Offset = nullptr;
    TUpDown* UpDown_Coef_fam = nullptr;
    TUpDown* UpDown_Offset_Fam = nullptr;
    TUpDown* UpDown_Coef_hex = nullptr;
    TUpDown* UpDown_Offset_Hex = nullptr;
    TUpDown* UpDown_Fon_fam = nullptr;
    TUpDown* UpDown_Fon_hex = nullptr;
    TUpDown* UpDown_Err_fon = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* enable_multiplex = nullptr;  // disabled
    QCheckBox* disable_BK = nullptr;        // disabled

    QFrame* Panel1 = nullptr;  // empty; takes the focus
    QPushButton* Ok_Button = nullptr;
    QToolButton* Cancel_Button = nullptr;
};
