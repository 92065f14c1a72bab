#pragma once
// The detection dialog's controls as designed: positions, Russian captions,
// colours. The dialog class wires their events.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

class Animation_Box;
class QBarSeries;
class QBarSet;
class QChartView;
class QValueAxis;
class TStatusBar;
class TStringGrid;

class Measure_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QChartView* Chart = nullptr;
    QBarSeries* Chart_Bars = nullptr;
    QBarSet* Series1 = nullptr;  // Fam
    QBarSet* Series2 = nullptr;  // Hex
    QBarSet* Series3 = nullptr;  // Rox
    QBarSet* Series4 = nullptr;  // Cy5
    QValueAxis* Chart_Bottom_Axis = nullptr;  // positions 1 to 12
    QValueAxis* Chart_Left_Axis = nullptr;

    // Row r is the protocol's r-th tube; columns: position in the load,
    // tube, sample, Fam, Hex, Rox, Cy5.
    TStringGrid* Table = nullptr;
    QPushButton* Ok_Button = nullptr;
    QPushButton* Back_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
    QProgressBar* Progress_protocol = nullptr;
    QProgressBar* Progress_cycle = nullptr;
    QTimer* Timer_att = nullptr;
    QTimer* Timer_Wait = nullptr;
    Animation_Box* Paint_Box = nullptr;
    QFrame* Dialog = nullptr;  // the panel behind the operator's prompts
    QLabel* Attention = nullptr;
    QLabel* Message = nullptr;
    TStatusBar* StatusBar = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // simulated readings
};
