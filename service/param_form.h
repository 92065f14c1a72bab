#pragma once
// The device-parameters dialog: the first-tube offset, the gains and offsets
// of the Fam and Hex channels, their background values, the allowed error of
// the background tubes and two option flags. Ok writes the fields back into
// the settings values; nothing goes to the instrument.
#include "forms/param_form_design.h"

#include <QDialog>
#include <QString>

class TParam_Form : public QDialog, public Param_Form_Design {
    Q_OBJECT
public:
    // Fills the fields from the settings values.
    explicit TParam_Form(QWidget* owner);

    void FormActivate();
    void FormPaint();
    void Ok_ButtonClick();
    void SpeedButton1Click();

    // Whether a typed character reaches the field: digits and Backspace
    // ('\b') in the integer fields; in the gain fields also one decimal
    // separator, the system's. Enter ('\r') in a gain field moves to Ok.
    bool OffsetKeyPress(QLineEdit* sender, QChar key);
    bool Coef_famKeyPress(QLineEdit* sender, QChar key);
    // An integer field shows its arrows' position: a typed whole number
    // within the range moves it, anything else is replaced by it.
    void OffsetChange(QLineEdit* sender);
    // A gain field leaves formatted with three decimals.
    void Coef_famExit(QLineEdit* sender);
    void UpDown_Coef_famClick(bool up);
    void UpDown_Coef_hexClick(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TUpDown* Arrows_Of(const QLineEdit* edit) const;
    bool Window_Watched = false;
};

inline TParam_Form* Param_Form = nullptr;

// A stored value as the arrows' position: truncated toward zero, kept within
// the range; not a number gives the range's low end.
int up_down_position(double value, int min, int max);
// The position an integer field's typed text leaves its arrows at.
int typed_position(const QString& text, int position, int min, int max);

// A gain as its field shows it: fixed, three decimals, system separator.
QString gain_text(double value);
// A gain field's value: 0 for a text that is empty or not a number.
double gain_value(const QString& text);
// One arrow click: 0.001 up or down, never below 0.
QString stepped_gain(const QString& text, bool up);
// What a gain field may hold while it is edited: digits with at most one
// system separator (a sign only in front), and a value a float keeps.
bool is_storable_gain_text(const QString& text);
