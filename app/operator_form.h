#pragma once
// The operators-and-folders dialog: edits copies of the main window's
// parallel lists of operator names and their result folders and writes both
// back on Ok only.
#include "forms/operator_form_design.h"

#include <QDialog>

class TOperator_Form : public QDialog, public Operator_Form_Design {
    Q_OBJECT
public:
    explicit TOperator_Form(QWidget* owner);

    void FormActivate();
    void List_OperatorClick();
    void List_OperatorMouseUp();
    void List_OperatorKeyUp();
    void Add_ButtonClick();
    // Returns true when the key was swallowed.
    bool Edit_OperatorKeyPress(int key);
    void Delete_ButtonClick();
    void Dir_OperatorEnter();
    void Dir_OperatorExit();
    // Returns true when the key was swallowed.
    bool Dir_OperatorKeyPress(int key);
    void View_ButtonClick();
    void Ok_ButtonClick();
    void Cancel_ButtonClick();

    int Cur_Operator = -1;  // the selected line of both lists, -1 when none

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_Selected_Name();
    void Select(int index);
    QString Folder_Line(int index) const;
    void Set_Folder_Line(int index, const QString& folder);
};

inline TOperator_Form* Operator_Form = nullptr;

// The folder given to an operator when it is added.
inline QString Default_Dir;
