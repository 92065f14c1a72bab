#pragma once
// The operators-and-folders dialog's controls as designed: positions and
// Russian captions. The dialog class wires their events.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class Operator_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QListWidget* List_Operator = nullptr;
    QLineEdit* Edit_Operator = nullptr;
    QPushButton* Add_Button = nullptr;
    QPushButton* Delete_Button = nullptr;
    QPushButton* Cancel_Button = nullptr;
    QPushButton* Ok_Button = nullptr;
    QLineEdit* Dir_Operator = nullptr;
    QPushButton* View_Button = nullptr;
    QListWidget* List_Dir = nullptr;  // never shown: the folders, parallel to the names
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
};
