#pragma once
// The program's own font chooser: a name, a size of 8 to 10 points, a style
// and, where asked for, a colour. Qt's font dialog can neither limit the
// sizes nor offer a colour.
#include "app/font_description.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

constexpr int Font_Size_Min = 8;
constexpr int Font_Size_Max = 10;

class TFont_Chooser : public QDialog {
    Q_OBJECT
public:
    // A preset size outside 8..10 is shown as the nearest size offered.
    TFont_Chooser(QWidget* owner, const Font_Description& preset, bool with_color, bool english);

    Font_Description Chosen() const;

    QComboBox* Name_Box = nullptr;
    QComboBox* Size_Box = nullptr;
    QComboBox* Style_Box = nullptr;  // regular, italic, bold, bold italic
    QPushButton* Color_Button = nullptr;
    QLabel* Sample = nullptr;
    QPushButton* Ok_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;

    void Color_ButtonClick();

private:
    void Show_Sample();

    TColor color_;
};
