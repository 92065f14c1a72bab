#pragma once
// The tests dialog: the catalogue of tests with each test's channel roles and
// limits, and the default limits. It edits copies and writes them back into
// the main window's lists only on Ok.
#include "forms/test_form_design.h"

#include <QDialog>

class TTest_Form : public QDialog, public Test_Form_Design {
public:
    explicit TTest_Form(QWidget* owner);
    ~TTest_Form() override;

    void FormActivate();
    void List_TestClick();
    void Box_ChannelCloseUp();
    void Box_ChannelTypeDropDown();
    void Box_ChannelTypeCloseUp();
    // The low, high and default limit fields share these; false drops the key.
    bool Lim_FamLowKeyPress(QLineEdit* edit, QChar key);
    void Lim_FamLowExit(QLineEdit* edit);
    void Lim_FamLowChange(QLineEdit* edit);
    void UpDown_LimFamLowClick(int tag, bool up);
    void Add_ButtonClick();
    void Delete_ButtonClick();
    void Default_ButtonClick();
    void View_DefaultLimClick();
    void Change_DefValueClick();
    void Ok_ButtonClick();
    void Cancel_ButtonClick();
    void Box_ChannelDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
    void Box_ChannelTypeDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
    void Draw_Channel_Roles();
    void Show_Limit_Fields();

    QStringList Lim;              // the dialog's copy of the limits, 8 lines per test
    QStringList Test_Types_Edit;  // the dialog's copy of the channel words
    int Cur_Test = -1;            // the selected test, -1 when none
    int Prev_Channel_Type = 0;    // the role shown when the role list opened

private:
    int Selected_Word() const;
    int Limit_Line(int tag) const;
    void Show_Channel_Limits();
    void Leave_Focused_Limit_Edit();
    void Connect_Events();

    QObject* Limit_Events = nullptr;  // keys and leaving of the limit fields

    // The main window's catalogue as it was when the dialog opened, for Restore.
    QStringList Opened_Test;
    QStringList Opened_Lim;
    QStringList Opened_Words;
};

inline TTest_Form* Test_Form = nullptr;
