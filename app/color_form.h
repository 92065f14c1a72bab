#pragma once
// The colours, fonts and language dialog: the seven result colours, the
// result and application fonts and the interface language, stored on Ok only.
#include "forms/color_form_design.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>

class TColor_Form : public QDialog, public Color_Form_Design {
    Q_OBJECT
public:
    explicit TColor_Form(QWidget* owner);

    void FormActivate();
    void Pozitive_MouseUp() { Choose_Color(Pozitive_); }
    void Negative_MouseUp() { Choose_Color(Negative_); }
    void Warning_MouseUp() { Choose_Color(Warning_); }
    void No__MouseUp() { Choose_Color(No__); }
    void Calibr_MouseUp() { Choose_Color(Calibr_); }
    void Fam_MouseUp() { Choose_Color(Fam_); }
    void Hex_MouseUp() { Choose_Color(Hex_); }
    void Button_Font_ResultClick();
    void Button_Font_ApplicationClick();
    void Change_LangClick();
    void Ok_ButtonClick();
    void Cancel_ButtonClick();

    int32_t Pending_Language = 0;  // the language shown here and stored on Ok
    QStringList Font_Result_Text;  // working copies of the two font lists
    QStringList Font_Application_Text;

private:
    void Choose_Color(TShape* shape);
    void Set_Captions();

    QColor last_chosen_ = Qt::black;  // where the colour chooser opens next
};

inline TColor_Form* Color_Form = nullptr;
