#pragma once
// The numbering dialog's controls as designed: positions and Russian
// captions. The dialog class wires their events.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

class Num_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QCheckBox* Num = nullptr;
    QCheckBox* Num_separate = nullptr;
    QGroupBox* Identification = nullptr;
    QRadioButton* number = nullptr;
    QRadioButton* name = nullptr;
    QPushButton* Ok_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
};
