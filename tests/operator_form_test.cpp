/*
 * Tests the operator dialog, which edits two parallel lists: names in form->Operator and folders
 * in form->Dir. `open` puts the lists in the main form before the dialog reads them in
 * FormActivate. Edits go to the dialog's own List_Operator and List_Dir until Ok copies both back;
 * Cancel leaves the main lists alone. The folder field Dir_Operator is checked when it is left. A
 * missing folder leads to a question about creating it, and a path the settings cannot store is
 * dropped without a box. Dialog_Script gives the answers to each box and folder browser and
 * records what was shown.
 */
#include "app/operator_form.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/text/string_list.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

namespace {

QStringList items_of(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// sendEvent delivers press and release straight to the widget, whatever has focus. A key of 0 with
// text types one character.
void press(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &up);
}

} // namespace

class OperatorForm : public Main_Form_Test {
protected:
    // The main lists must be set before the dialog exists, because FormActivate copies them.
    std::unique_ptr<TOperator_Form> open(const QStringList& names, const QStringList& folders)
    {
        form->Operator = names;
        form->Dir = folders;
        auto dialog = std::make_unique<TOperator_Form>(form.get());
        dialog->FormActivate();
        return dialog;
    }

    // Types a folder into the field and leaves it, as the user does.
    static void type_folder(TOperator_Form& dialog, const QString& folder)
    {
        dialog.Dir_OperatorEnter();
        dialog.Dir_Operator->setText(folder);
        // setText clears the modified flag, and leaving an unmodified field changes nothing, so
        // the flag is set again.
        dialog.Dir_Operator->setModified(true);
        dialog.Dir_OperatorExit();
    }
};

// Each case gives the answers in the order of the boxes. A relative folder is created under
// App_Dir. "No" keeps "/old". When creation fails after "Yes", an error box follows and focus
// stays in the folder field; otherwise focus moves to the name field.
TEST_F(OperatorForm, MissingFolderIsOfferedForCreation)
{
    // A regular file where a folder level should be makes creation impossible, even as root.
    write("file", "x");
    const QString nested = path("new/inner/");
    const QString impossible = path("file/a/b");
    const struct {
        QString folder;
        std::vector<Dialog_Script::Answer> answers;
        bool created;
        QString folder_line;  // of the selected operator afterwards
        bool field_keeps_focus;
    } cases[] = {
        {nested, {IDYES}, true, nested, false},
        {"new/relative", {IDYES}, true, "new/relative", false},  // made in the program's folder
        {nested, {IDNO}, false, "/old", false},
        {impossible, {IDYES, IDOK}, false, "/old", true},
    };
    for (const auto& c : cases) {
        auto dialog = open({"Иванов"}, {"/old"});
        Dialog_Script script;
        for (const auto& answer : c.answers)
            script.answer(answer);
        type_folder(*dialog, c.folder);

        ASSERT_EQ(script.shown().size(), c.answers.size()) << c.folder.toStdString();
        const Shown_Box& question = script.shown()[0];
        EXPECT_EQ(question.text, "Директория " + c.folder + " не существует!\r\n Создать ее?");
        EXPECT_EQ(question.caption, "Внимание");
        EXPECT_EQ(question.buttons, QStringList({"Да", "Нет"}));
        EXPECT_EQ(question.icon, Box_Icon::Question);
        if (c.answers.size() == 2) {
            const Shown_Box& failure = script.shown()[1];
            EXPECT_EQ(failure.text, "Невозможно создать директорию: " + c.folder);
            EXPECT_EQ(failure.caption, "Внимание");
            EXPECT_EQ(failure.buttons, QStringList({"OK"}));
            EXPECT_EQ(failure.icon, Box_Icon::Error);
        }
        // exists() takes both absolute paths and paths relative to App_Dir.
        EXPECT_EQ(QDir(App_Dir).exists(c.folder), c.created);
        EXPECT_EQ(items_of(dialog->List_Dir), QStringList({c.folder_line}));
        EXPECT_EQ(dialog->Dir_Operator->text(), c.folder_line);
        EXPECT_EQ(dialog->focusWidget(), c.field_keeps_focus ? dialog->Dir_Operator : dialog->Edit_Operator);

        dialog->Ok_ButtonClick();
        EXPECT_EQ(form->Dir, QStringList({c.folder_line}));
        // Removing "new" makes the nested folder missing again for the next case.
        QDir(path("new")).removeRecursively();
    }
}

// An existing folder, absolute or relative, is stored without a box. Blanks are stored as an empty
// folder. An unmodified field and a path with a line break or a character the settings cannot hold
// all keep "/old", also without a box.
TEST_F(OperatorForm, FolderStoredWithoutQuestion)
{
    QDir().mkpath(path("existing"));
    const struct {
        QString typed;
        bool modified;
        QString folder_line;
    } cases[] = {
        {path("existing"), true, path("existing")},
        {"existing", true, "existing"},  // in the program's folder
        {"   ", true, ""},
        {path("missing"), false, "/old"},  // the field entered and left without typing
        {"/old\n/other", true, "/old"},    // a line break would split the list
        {path("名"), true, "/old"},         // the settings file cannot hold it
    };
    for (const auto& c : cases) {
        auto dialog = open({"Иванов"}, {"/old"});
        Dialog_Script script;  // no box may appear
        dialog->Dir_OperatorEnter();
        dialog->Dir_Operator->setText(c.typed);
        dialog->Dir_Operator->setModified(c.modified);
        dialog->Dir_OperatorExit();
        EXPECT_EQ(script.shown().size(), 0u) << c.typed.toStdString();
        EXPECT_EQ(items_of(dialog->List_Dir), QStringList({c.folder_line})) << c.typed.toStdString();
    }
}

// A shown, active window makes focus events real, so leaving with Return and the focus change that
// follows must still ask only once.
TEST_F(OperatorForm, LeavingTheFieldAsksOnceThroughFocus)
{
    auto dialog = open({"Иванов"}, {"/old"});
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    dialog->Dir_Operator->setFocus();
    dialog->Dir_Operator->clear();
    for (const QChar c : path("typed"))
        press(dialog->Dir_Operator, 0, c);
    Dialog_Script script;
    script.answer(IDNO);
    press(dialog->Dir_Operator, Qt::Key_Return);  // Enter leaves the field
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(dialog->Dir_Operator->text(), "/old");
    EXPECT_EQ(QApplication::focusWidget(), dialog->Edit_Operator);
    dialog->hide();
}

// With empty lists nothing is selected (-1). A name of blanks is refused and the field cleared. A
// real name is added with its blanks, gets an empty folder and becomes selected.
TEST_F(OperatorForm, AddingAppendsTheNameAsTypedWithAnEmptyFolder)
{
    auto dialog = open({}, {});
    EXPECT_EQ(dialog->Cur_Operator, -1);
    EXPECT_EQ(dialog->Dir_Operator->text(), "");

    dialog->Edit_Operator->setText("   ");
    dialog->Add_ButtonClick();
    EXPECT_EQ(dialog->List_Operator->count(), 0);
    EXPECT_EQ(dialog->Edit_Operator->text(), "");

    // Enter in the name field adds, and every key first clears the folder field.
    dialog->Dir_Operator->setText("shown");
    dialog->Edit_Operator->setText(" Петров ");
    press(dialog->Edit_Operator, Qt::Key_Return, "\r");
    EXPECT_EQ(items_of(dialog->List_Operator), QStringList({" Петров "}));
    EXPECT_EQ(items_of(dialog->List_Dir), QStringList({""}));
    EXPECT_EQ(dialog->Cur_Operator, 0);
    EXPECT_EQ(dialog->List_Operator->currentRow(), 0);
    EXPECT_EQ(dialog->Label3->text(), " Петров ");
    EXPECT_EQ(dialog->Edit_Operator->text(), "");

    // Line breaks, NUL and characters the settings cannot hold refuse the name and leave it in the
    // field.
    for (const QString& refused : {QString("a\nb"), QString("a\rb"), "a" + QString(QChar(0)) + "b", QString("名前")}) {
        dialog->Edit_Operator->setText(refused);
        dialog->Add_ButtonClick();
        EXPECT_EQ(dialog->List_Operator->count(), 1);
        EXPECT_EQ(dialog->Edit_Operator->text(), refused);  // left to be corrected
    }
}

// Deleting the selected last row moves the selection to the row above, along with its folder and
// label. Deleting row 0 keeps row 0, now the former "b". Deleting the only row leaves nothing
// selected.
TEST_F(OperatorForm, DeletingMovesTheSelection)
{
    auto dialog = open({"a", "b", "c"}, {"/a", "/b", "/c"});
    dialog->List_Operator->setCurrentRow(2);
    dialog->List_OperatorClick();
    dialog->Delete_ButtonClick();
    EXPECT_EQ(items_of(dialog->List_Operator), QStringList({"a", "b"}));
    EXPECT_EQ(items_of(dialog->List_Dir), QStringList({"/a", "/b"}));
    EXPECT_EQ(dialog->Cur_Operator, 1);
    EXPECT_EQ(dialog->List_Operator->currentRow(), 1);
    EXPECT_EQ(dialog->Dir_Operator->text(), "/b");
    EXPECT_EQ(dialog->Label3->text(), "b");

    // Deleting the first keeps the selection on the line that moved up.
    dialog->List_Operator->setCurrentRow(0);
    dialog->Delete_ButtonClick();
    EXPECT_EQ(dialog->Cur_Operator, 0);
    EXPECT_EQ(dialog->Dir_Operator->text(), "/b");

    dialog->Delete_ButtonClick();
    EXPECT_EQ(dialog->List_Operator->count(), 0);
    EXPECT_EQ(dialog->List_Dir->count(), 0);
    EXPECT_EQ(dialog->Cur_Operator, -1);
    EXPECT_EQ(dialog->Dir_Operator->text(), "");
    EXPECT_EQ(dialog->Label3->text(), "");

    // Nothing selected: nothing deleted.
    auto other = open({"x", "y"}, {"/x", "/y"});
    // With no current row, Delete changes neither list.
    other->List_Operator->setCurrentRow(-1);
    other->Delete_ButtonClick();
    EXPECT_EQ(items_of(other->List_Operator), QStringList({"x", "y"}));
    EXPECT_EQ(other->Cur_Operator, -1);
}

// The sequence adds "c", gives it "/chosen" through the browser, deletes "a" and then sets "b"'s
// folder to "". Ok writes the result; Cancel leaves the original texts. The browser caption is
// checked either way.
TEST_F(OperatorForm, CancelLeavesTheMainListsAndOkWritesBoth)
{
    for (const bool ok : {false, true}) {
        auto dialog = open({"a", "b"}, {"/a", ""});
        const QString names = list_text(form->Operator), folders = list_text(form->Dir);
        Dialog_Script script;
        script.answer(QString("/chosen"));
        dialog->Edit_Operator->setText("c");
        dialog->Add_ButtonClick();
        dialog->View_ButtonClick();
        dialog->List_Operator->setCurrentRow(0);
        dialog->List_OperatorClick();
        dialog->Delete_ButtonClick();
        type_folder(*dialog, "");

        if (ok) {
            dialog->Ok_ButtonClick();
            EXPECT_EQ(form->Operator, QStringList({"b", "c"}));
            EXPECT_EQ(form->Dir, QStringList({"", "/chosen"}));
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        } else {
            dialog->Cancel_ButtonClick();
            EXPECT_EQ(list_text(form->Operator), names);
            EXPECT_EQ(list_text(form->Dir), folders);
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
        }
        EXPECT_EQ(script.shown().at(0).caption, "Укажите каталог для сохранения результатов");
    }
}

// The browser does not open without an operator. Language 1 gives English captions. A chosen path
// with characters the settings cannot hold is ignored, and so is an empty answer, so "/a" stays.
TEST_F(OperatorForm, BrowserOnlyForASelectedOperatorAndOnlyStorablePaths)
{
    auto empty = open({}, {});
    Dialog_Script none;  // no browser without an operator
    empty->View_ButtonClick();
    EXPECT_EQ(none.shown().size(), 0u);

    Language = 1;
    auto dialog = open({"a"}, {"/a"});
    Dialog_Script script;
    script.answer(QString("/папка/名")).answer(QString());
    dialog->View_ButtonClick();
    dialog->View_ButtonClick();
    EXPECT_EQ(items_of(dialog->List_Dir), QStringList({"/a"}));
    EXPECT_EQ(script.shown().at(0).caption, "Indicate folder for save result");
    EXPECT_EQ(dialog->windowTitle(), "Operators and folders list");
}

// The shorter list is padded with empty entries in the dialog only. After Cancel, the main lists
// keep their original lengths. The last padded row shows its folder when selected.
TEST_F(OperatorForm, UnevenListsArePaddedInTheDialogOnly)
{
    const struct {
        QStringList names;
        QStringList folders;
        QStringList padded_names;
        QStringList padded_folders;
    } cases[] = {
        {{"a", "b", "c"}, {"/a"}, {"a", "b", "c"}, {"/a", "", ""}},
        {{"a"}, {"/a", "/b"}, {"a", ""}, {"/a", "/b"}},
        {{}, {"/a"}, {""}, {"/a"}},
    };
    for (const auto& c : cases) {
        auto dialog = open(c.names, c.folders);
        EXPECT_EQ(items_of(dialog->List_Operator), c.padded_names);
        EXPECT_EQ(items_of(dialog->List_Dir), c.padded_folders);
        dialog->List_Operator->setCurrentRow(int(c.padded_names.size()) - 1);
        dialog->List_OperatorClick();
        EXPECT_EQ(dialog->Dir_Operator->text(), c.padded_folders.last());
        type_folder(*dialog, "");
        dialog->Cancel_ButtonClick();
        EXPECT_EQ(form->Operator, c.names);
        EXPECT_EQ(form->Dir, c.folders);
    }
}
