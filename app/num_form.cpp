/*
 * Shows the three global numbering options when the dialog first shows, with captions in the
 * language that Language picks. It writes them back as 0 or 1 only when Ok is pressed; Cancel
 * leaves them as they were.
 */
#include "app/num_form.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/form_events.h"

TNum_Form::TNum_Form(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);
    connect(Ok_Button, &QPushButton::clicked, this, &TNum_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TNum_Form::Cancel_ButtonClick);
    // The activation work runs once, as the dialog first shows.
    new Once_Events(this, [this] { FormActivate(); }, {});
}

void TNum_Form::FormActivate()
{
    setFont(Main_Form->font());
    // Any nonzero Language gives English captions.
    const bool english = Language != 0;
    setWindowTitle(english ? "Tubes designation" : "Нумерация пробирок");
    Num->setText(english ? "Designate background tubes" : "Нумеровать фоновые пробирки");
    Num_separate->setText(english ? "Designate  tubes for each test-system separately"
                                  : "Нумеровать пробирки для каждой тест-системы отдельно");
    Identification->setTitle(english ? "Use as  tube identification:"
                                     : "Использовать в качестве идентификации пробирки :");
    number->setText(english ? "     Number (column 'Tube')" : "     номер     (поле   'Пробирка')");
    name->setText(english ? "     Name  (column 'Sample')" : "     имя    (поле   'Образец')");
    Cancel_Button->setText(english ? "Cancel" : "Отмена");
    Ok_Button->setText("Ok");

    // The boxes start from the globals. Of the two identification buttons, number is checked when
    // Id_By_Number is nonzero, and name otherwise.
    Num->setChecked(Num_Background != 0);
    Num_separate->setChecked(Num_Separate != 0);
    (Id_By_Number != 0 ? number : name)->setChecked(true);
    Ok_Button->setFocus();
}

void TNum_Form::Ok_ButtonClick()
{
    Num_Background = Num->isChecked() ? 1 : 0;
    Num_Separate = Num_separate->isChecked() ? 1 : 0;
    // Id_By_Number becomes 1 only when the number button is chosen, and 0 for name.
    Id_By_Number = number->isChecked() ? 1 : 0;
    accept();
}

void TNum_Form::Cancel_ButtonClick()
{
    reject();
}
