/*
 * Edits the list of operator names and, line for line, the list of their result folders. The two
 * list widgets are kept parallel, with index i of one matching index i of the other, and
 * Cur_Operator names the shared line. Clicks and keys on the list and on the two text fields reach
 * their handlers through the event filter. A folder typed into its field is stored when the field
 * is left, after it is checked and, if the operator agrees, created. Only Ok copies both lists
 * back to the main window.
 */
#include "app/operator_form.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/result_folder.h"
#include "platform/text/cp1251.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/message_boxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

QStringList items_of(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The main Enter key and the keypad Enter key count alike.
bool is_enter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TOperator_Form::TOperator_Form(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);
    Default_Dir = "";

    // A damaged settings file can leave the two lists uneven: the shorter one
    // is padded with empty lines so that every name has its folder line.
    QStringList names = Main_Form->Operator;
    QStringList folders = Main_Form->Dir;
    while (folders.size() < names.size())
        folders << QString();
    while (names.size() < folders.size())
        names << QString();
    List_Operator->addItems(names);
    List_Dir->addItems(folders);
    // The first line is selected when there is one. List_OperatorClick then reads the selection
    // back and shows its folder.
    Cur_Operator = List_Dir->count() > 0 ? 0 : -1;
    Select(Cur_Operator);
    List_OperatorClick();

    connect(Add_Button, &QPushButton::clicked, this, &TOperator_Form::Add_ButtonClick);
    connect(Delete_Button, &QPushButton::clicked, this, &TOperator_Form::Delete_ButtonClick);
    connect(View_Button, &QPushButton::clicked, this, &TOperator_Form::View_ButtonClick);
    connect(Ok_Button, &QPushButton::clicked, this, &TOperator_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TOperator_Form::Cancel_ButtonClick);
    // Mouse releases arrive at the list's viewport, and keys arrive at the list itself.
    List_Operator->viewport()->installEventFilter(this);
    List_Operator->installEventFilter(this);
    Edit_Operator->installEventFilter(this);
    Dir_Operator->installEventFilter(this);
    // The activation work runs once, as the dialog first shows: a chooser or
    // message box closing over it must not reload what is being edited.
    new Once_Events(this, [this] { FormActivate(); }, {});
}

bool TOperator_Form::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == List_Operator->viewport() && type == QEvent::MouseButtonRelease) {
        List_OperatorClick();
        List_OperatorMouseUp();
    } else if (watched == List_Operator && type == QEvent::KeyRelease) {
        List_OperatorClick();
        List_OperatorKeyUp();
    } else if (watched == Edit_Operator && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that type a character, or Enter, go to the handler. Keys without text, such as
        // arrows, pass straight through.
        if (!key->text().isEmpty() || is_enter(key->key()))
            return Edit_OperatorKeyPress(key->key());
    } else if (watched == Dir_Operator && type == QEvent::KeyPress) {
        return Dir_OperatorKeyPress(static_cast<QKeyEvent*>(event)->key());
    } else if (watched == Dir_Operator && type == QEvent::FocusIn) {
        Dir_OperatorEnter();
    } else if (watched == Dir_Operator && type == QEvent::FocusOut) {
        // Only a move to another control of the dialog leaves the field;
        // switching windows or opening a menu does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Dir_OperatorExit();
    }
    // Events that were not swallowed go on to their control.
    return QDialog::eventFilter(watched, event);
}

void TOperator_Form::FormActivate()
{
    setFont(Main_Form->font());
    QFont bold = font();
    bold.setBold(true);
    List_Operator->setFont(bold);
    Edit_Operator->setFont(bold);
    Edit_Operator->setFocus();

    const bool english = Language != 0;
    setWindowTitle(english ? "Operators and folders list" : "Список операторов и директорий");
    Label1->setText(english ? "Operator:" : "Оператор:");
    Label2->setText(english ? "Operator folder:" : "Каталог оператора:");
    Add_Button->setText(english ? "Add" : "Добавить");
    Delete_Button->setText(english ? "Delete" : "Удалить");
    View_Button->setText(english ? "Browse..." : "Обзор...");
    Cancel_Button->setText(english ? "Cancel" : "Отмена");
    Ok_Button->setText("Ok");
    Label1->adjustSize();
    Label2->adjustSize();

    // The name stands after the folder caption in the caption's language.
    const int left = Label2->x() + int(Label2->width() * 1.1);
    // Label2 was just fitted to its translated caption, so its width is known only now. The name
    // gets the rest of the dialog's width, less 8 pixels.
    Label3->setGeometry(left, Label2->y(), width() - left - 8, Label2->height());
    Show_Selected_Name();
}

void TOperator_Form::List_OperatorClick()
{
    // currentRow is -1 when nothing is selected, and the folder field then keeps its text.
    Cur_Operator = List_Operator->currentRow();
    List_Dir->setCurrentRow(Cur_Operator);
    if (Cur_Operator >= 0)
        Dir_Operator->setText(Folder_Line(Cur_Operator));
}

void TOperator_Form::List_OperatorMouseUp()
{
    Show_Selected_Name();
}

void TOperator_Form::List_OperatorKeyUp()
{
    Show_Selected_Name();
}

void TOperator_Form::Add_ButtonClick()
{
    const QString name = Edit_Operator->text();
    const bool blank = name.trimmed().isEmpty();
    // A blank name adds nothing but clears the field. A name that cannot be stored beeps and stays
    // in the field.
    if (!blank && !is_storable_text(name)) {
        // A line break or a character the settings file cannot hold: the
        // name stays in the field to be corrected.
        QApplication::beep();
    } else {
        if (!blank) {
            List_Operator->addItem(name);
            // The new line's folder is Default_Dir, which the constructor set empty.
            List_Dir->addItem(Default_Dir);
            Cur_Operator = List_Operator->count() - 1;
            Select(Cur_Operator);
            Dir_Operator->setText(Default_Dir);
        }
        Edit_Operator->clear();
    }
    Edit_Operator->setFocus();
    Show_Selected_Name();
}

bool TOperator_Form::Edit_OperatorKeyPress(int key)
{
    // The check runs before the key's character is inserted, so the first key typed into an empty
    // field changes nothing. From the second key on, the folder field, which shows the selected
    // operator's folder, is cleared.
    if (Edit_Operator->text().trimmed().isEmpty())
        return false;
    Dir_Operator->clear();
    if (!is_enter(key))
        return false;
    Add_ButtonClick();
    return true;
}

void TOperator_Form::Delete_ButtonClick()
{
    Cur_Operator = List_Operator->currentRow();
    if (Cur_Operator >= 0) {
        // takeItem hands the item over, so it is deleted here. The same index is removed from both
        // lists to keep them parallel.
        delete List_Operator->takeItem(Cur_Operator);
        delete List_Dir->takeItem(Cur_Operator);
        // Deleting the last line selects the new last one. Deleting the only line leaves -1, which
        // clears the folder field.
        if (List_Operator->count() <= Cur_Operator)
            --Cur_Operator;
    }
    Select(Cur_Operator);
    Dir_Operator->setText(Folder_Line(Cur_Operator));
    Edit_Operator->setFocus();
    Show_Selected_Name();
}

void TOperator_Form::Dir_OperatorEnter()
{
    // Clearing the flag on entry lets Dir_OperatorExit see only the edits made since the field got
    // the focus.
    Dir_Operator->setModified(false);
}

void TOperator_Form::Dir_OperatorExit()
{
    if (!Dir_Operator->isModified() || Cur_Operator < 0 || Cur_Operator >= List_Dir->count())
        return;
    Dir_Operator->setModified(false);  // one question per change, though a box takes the focus
    const QString text = Dir_Operator->text();
    const QString previous = Folder_Line(Cur_Operator);

    if (text.trimmed().isEmpty()) {
        // A blank entry is stored as an empty line, not as the blanks typed.
        Set_Folder_Line(Cur_Operator, "");
        return;
    }
    if (!is_storable_text(text)) {
        QApplication::beep();
        Dir_Operator->setText(previous);
        Dir_Operator->setFocus();
        return;
    }
    // An existing folder, found through the path that folder_path makes from the text and the
    // program folder, is stored as typed, not as that path.
    if (folder_exists(folder_path(text, App_Dir))) {
        Set_Folder_Line(Cur_Operator, text);
        return;
    }
    const int answer = Application_MessageBox("Директория " + text + " не существует!\r\n Создать ее?", "Внимание",
                                              MB_YESNO | MB_ICONQUESTION);
    // Refusing restores the previous folder text and moves on to the name field; the list line
    // keeps its old value.
    if (answer != IDYES) {
        Dir_Operator->setText(previous);
        Edit_Operator->setFocus();
        return;
    }
    if (force_folders(folder_path(text, App_Dir))) {
        Set_Folder_Line(Cur_Operator, text);
        Edit_Operator->setFocus();
        return;
    }
    // A folder that cannot be made leaves the list unchanged and puts the focus back into the
    // folder field.
    Application_MessageBox("Невозможно создать директорию: " + text, "Внимание", MB_OK | MB_ICONERROR);
    Dir_Operator->setText(previous);
    Dir_Operator->setFocus();
}

bool TOperator_Form::Dir_OperatorKeyPress(int key)
{
    if (!is_enter(key))
        return false;
    Edit_Operator->setFocus();
    return true;
}

void TOperator_Form::View_ButtonClick()
{
    if (Cur_Operator >= 0 && Cur_Operator < List_Dir->count()) {
        const QString chosen = Folder_Dialog(
            Language != 0 ? "Indicate folder for save result" : "Укажите каталог для сохранения результатов", "");
        // An empty result changes nothing. A storable one is stored at once, without the existence
        // check that Dir_OperatorExit makes, and any other result beeps.
        if (is_storable_text(chosen) && !chosen.isEmpty()) {
            Dir_Operator->setText(chosen);
            Set_Folder_Line(Cur_Operator, chosen);
        } else if (!chosen.isEmpty()) {
            QApplication::beep();
        }
    }
    Edit_Operator->setFocus();
}

void TOperator_Form::Ok_ButtonClick()
{
    // Both lists go back whole, padded lines included, and since adds and deletes are paired they
    // have the same length.
    Main_Form->Operator = items_of(List_Operator);
    Main_Form->Dir = items_of(List_Dir);
    accept();
}

void TOperator_Form::Cancel_ButtonClick()
{
    reject();
}

void TOperator_Form::Show_Selected_Name()
{
    const bool selected = Cur_Operator >= 0 && Cur_Operator < List_Operator->count();
    Label3->setText(selected ? List_Operator->item(Cur_Operator)->text() : QString());
}

void TOperator_Form::Select(int index)
{
    List_Operator->setCurrentRow(index);
    List_Dir->setCurrentRow(index);
}

// Out-of-range indexes read as empty and are never written, so callers may pass -1.
QString TOperator_Form::Folder_Line(int index) const
{
    return index >= 0 && index < List_Dir->count() ? List_Dir->item(index)->text() : QString();
}

void TOperator_Form::Set_Folder_Line(int index, const QString& folder)
{
    if (index >= 0 && index < List_Dir->count())
        List_Dir->item(index)->setText(folder);
}
