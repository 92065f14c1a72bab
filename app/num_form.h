#pragma once
// The numbering dialog: whether background tubes get numbers, whether every
// test numbers its tubes from 1, and whether a tube is known by its number or
// by its sample name.
#include "forms/num_form_design.h"

#include <QDialog>

class TNum_Form : public QDialog, public Num_Form_Design {
    Q_OBJECT
public:
    explicit TNum_Form(QWidget* owner);

    void FormActivate();
    void Ok_ButtonClick();
    void Cancel_ButtonClick();
};

inline TNum_Form* Num_Form = nullptr;
