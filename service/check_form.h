#pragma once
// The threshold-check window: the channels' sensitivity thresholds and the
// detection cycle's time, a chart of one channel's twelve reference tubes
// with its threshold, and the report file. Its texts are Russian only.
#include "forms/check_form_design.h"

#include <QDialog>

class TForm_Check : public QDialog, public Check_Form_Design {
    Q_OBJECT
public:
    explicit TForm_Check(QWidget* owner);

    // Before each showing: a channel whose value reads as 0 (or not as a
    // number) is left empty and greyed, and stays so while the window lives.
    void FormShow();
    // Draws the chosen channel: its twelve values as bars, its threshold as a line.
    void Fluor_typeCloseUp();
    // Asks the instrument for its serial number and writes the report.
    void Button_SaveClick();
    void Button_OkClick();
};

inline TForm_Check* Form_Check = nullptr;
