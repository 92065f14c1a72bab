#pragma once
// The colours, fonts and language dialog's controls as designed: positions
// and Russian captions. The dialog class wires their events.
#include "platform/widgets/tcolor.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <array>

// A filled rectangle with a black border that reports a mouse button
// released over it.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent);

    TColor Brush_Color() const { return brush_; }
    void Set_Brush_Color(TColor color);

signals:
    void Mouse_Up();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor brush_ = 0xFFFFFF;
};

class Color_Form_Design {
public:
    void Setup_Design(QDialog* form);

    // The seven shapes in the order of the result colours.
    std::array<TShape*, 7> Shapes() const { return {Pozitive_, Negative_, Warning_, No__, Calibr_, Fam_, Hex_}; }

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;

    TShape* Pozitive_ = nullptr;
    TShape* Negative_ = nullptr;
    TShape* Warning_ = nullptr;
    TShape* No__ = nullptr;
    TShape* Calibr_ = nullptr;
    TShape* Fam_ = nullptr;
    TShape* Hex_ = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;

    QPushButton* Button_Font_Result = nullptr;
    QPushButton* Button_Font_Application = nullptr;
    QPushButton* Change_Lang = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Rus_ = nullptr;
    QLabel* Eng_ = nullptr;  // above Rus_: shows while visible

    QPushButton* Ok_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
};
