#pragma once
// The service console's controls as designed: positions, Russian captions,
// colours and fonts. The console class wires their events.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <array>

class Console_Chart;
class QButtonGroup;
class TStatusBar;

class Console_Form_Design {
public:
    void Setup_Design(QDialog* form);

    // Left panel: one button per instrument command, all in one group so
    // that the button of a running exchange stays down; `tmp`, never shown,
    // releases them.
    QFrame* Control = nullptr;
    std::array<QToolButton*, 18> Cmd{};  // Cmd_0 .. Cmd_17
    QToolButton* SelfTesting = nullptr;
    QToolButton* tmp = nullptr;
    QButtonGroup* Command_Group = nullptr;
    QLineEdit* Begining_Value = nullptr;
    QLineEdit* From_Value = nullptr;
    QLineEdit* To_Value = nullptr;
    QLineEdit* Step_Value = nullptr;
    QLineEdit* Percent_Value = nullptr;
    QLineEdit* Percent_Protocol = nullptr;
    QLineEdit* UnCorrect_Result = nullptr;
    QComboBox* Com_port_List = nullptr;
    QToolButton* Cycle_ = nullptr;
    QToolButton* Test_Button = nullptr;
    QComboBox* Channel_Name = nullptr;

    // Upper right panel: the exchange log, the last values and the edits of
    // the measurement and the cycle.
    QFrame* Panel_Values = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Fam = nullptr;
    QLabel* Hex = nullptr;
    QLabel* Rox = nullptr;
    QLabel* Cy5 = nullptr;
    QLabel* Command_Line = nullptr;
    QLineEdit* _fam = nullptr;
    QLineEdit* _hex = nullptr;
    QLineEdit* _rox = nullptr;
    QLineEdit* _cy5 = nullptr;
    QLineEdit* N_Pump = nullptr;
    QLineEdit* N_Steps = nullptr;
    QLineEdit* Offset = nullptr;
    QLabel* Label_Pump = nullptr;
    QLabel* Label_Steps = nullptr;
    QLabel* Label_Offset = nullptr;

    // Lower right panel: the chart and the continuous modes.
    QFrame* Panel_Chart = nullptr;
    Console_Chart* Chart1 = nullptr;
    QPushButton* Print_Button = nullptr;
    QToolButton* Continue_cmd = nullptr;
    QToolButton* Search_Position = nullptr;
    QToolButton* Step_Position = nullptr;
    QLineEdit* Edit_SearchPosition = nullptr;
    QLineEdit* Edit_StepPosition = nullptr;
    QCheckBox* Mark_Fam = nullptr;
    std::array<QCheckBox*, 4> View{};  // View_Fam, View_Hex, View_Rox, View_Cy5
    QPushButton* Button2 = nullptr;
    QPushButton* Stop = nullptr;

    TStatusBar* StatusBar = nullptr;
    QCheckBox* sts_cycle = nullptr;
    QTimer* Timer_InfoDevice = nullptr;
    QTimer* Timer_stsCycle = nullptr;
};
