#pragma once
// The tests dialog's controls as designed: positions, Russian captions,
// colours and fonts. The dialog class wires their events.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class TCombo_Box;
class TUpDown;

class Test_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit_Test = nullptr;
    QListWidget* List_Test = nullptr;
    QPushButton* Add_Button = nullptr;
    QPushButton* Delete_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
    QPushButton* Ok_Button = nullptr;

    QGroupBox* Border_Value = nullptr;
    QLabel* Test_reference = nullptr;
    QLabel* Image_type = nullptr;  // the role strip
    QLabel* Image_1 = nullptr;     // channel pictures, hidden
    QLabel* Image_2 = nullptr;
    QLabel* Image_3 = nullptr;
    QLabel* Image_4 = nullptr;
    QLabel* image_IC = nullptr;  // the internal-control mark
    QLabel* Label2 = nullptr;    // its legend
    TCombo_Box* Box_Channel = nullptr;
    TCombo_Box* Box_ChannelType = nullptr;
    QLabel* Label_low = nullptr;
    QLabel* Label_hi = nullptr;
    QLineEdit* Lim_FamLow = nullptr;  // Tag 1
    QLineEdit* Lim_FamUp = nullptr;   // Tag 2
    TUpDown* UpDown_LimFamLow = nullptr;
    TUpDown* UpDown_LimFamUp = nullptr;
    QLineEdit* Lim_FamLowDef = nullptr;  // the three defaults, Tag 0
    QLineEdit* Lim_FamUpDef = nullptr;
    QLineEdit* Lim_HexDef = nullptr;
    QPushButton* Default_Button = nullptr;

    QCheckBox* View_DefaultLim = nullptr;
    QCheckBox* Change_DefValue = nullptr;
};

