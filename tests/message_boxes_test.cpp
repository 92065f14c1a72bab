/*
 * Tests the message box and dialog layer through Dialog_Script. While a script is in scope, every
 * box or dialog call is recorded as a Shown_Box and takes the next scripted answer. When no answer
 * is left, the call gets a cautious default and is counted as unanswered. Some tests build a
 * Message_Box_Window directly and show it, to check the real window's title, width and default
 * button.
 */
#include "platform/widgets/message_boxes.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

TEST(MessageBoxes, ScriptedAnswersReachTheCallerInOrder)
{
    Dialog_Script script;
    // Answers are consumed in call order, whichever box function makes the call.
    script.answer(IDNO).answer(IDCANCEL).answer(IDYES);

    EXPECT_EQ(Application_MessageBox("Сохранить?", "Внимание", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageDlg("Save?", Dlg_Type::Warning, mbYes | mbNo | mbCancel), IDCANCEL);
    EXPECT_EQ(Application_MessageBox("Повторить?", "Внимание", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Both counts are zero only when every call found an answer and no answer was left over.
    EXPECT_EQ(script.unanswered(), 0);
    EXPECT_EQ(script.answers_left(), 0);
}

TEST(MessageBoxes, RecordsKindCaptionTextButtonsAndIcon)
{
    Dialog_Script script;
    // A raw flag value is expected to behave like the named flags. Here 51 gives three buttons and
    // a warning icon, 64 gives OK with the information icon, 16 gives the error icon, and 49 gives
    // OK and Cancel with the warning icon.
    Application_MessageBox("Текст", "Внимание", 51);
    MessageDlg("Settings are changed! Save changes?", Dlg_Type::Warning, mbYes | mbNo | mbCancel);
    MessageDlg("Failure", Dlg_Type::Error, mbOK);
    ShowMessage(" Error input");
    Application_MessageBox("Info", "Внимание", 64);
    Application_MessageBox("Stop", "Внимание", 16);
    Application_MessageBox("Go on?", "Внимание", 49);

    const auto& shown = script.shown();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].kind, Box_Kind::Application);
    EXPECT_EQ(shown[0].caption, "Внимание");
    EXPECT_EQ(shown[0].text, "Текст");
    // The text is Russian, so the buttons are too.
    EXPECT_EQ(shown[0].buttons, QStringList({"Да", "Нет", "Отмена"}));
    EXPECT_EQ(shown[0].icon, Box_Icon::Warning);

    EXPECT_EQ(shown[1].kind, Box_Kind::Dialog);
    // MessageDlg takes its caption from the Dlg_Type and labels its buttons in English.
    EXPECT_EQ(shown[1].caption, "Warning");
    EXPECT_EQ(shown[1].buttons, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(shown[2].caption, "Error");
    EXPECT_EQ(shown[2].buttons, QStringList({"OK"}));
    EXPECT_EQ(shown[2].icon, Box_Icon::Error);

    EXPECT_EQ(shown[3].kind, Box_Kind::Plain);
    // ShowMessage has no caption argument and shows the program name.
    EXPECT_EQ(shown[3].caption, "Zuna");
    EXPECT_EQ(shown[3].text, " Error input");

    EXPECT_EQ(shown[4].icon, Box_Icon::Information);
    EXPECT_EQ(shown[4].buttons, QStringList({"OK"}));
    EXPECT_EQ(shown[5].icon, Box_Icon::Error);
    EXPECT_EQ(shown[6].buttons, QStringList({"OK", "Cancel"}));
    EXPECT_EQ(shown[6].icon, Box_Icon::Warning);
}

TEST(MessageBoxes, ApplicationBoxButtonsSpeakTheLanguageOfItsText)
{
    // The buttons follow the language of the text, not the caption, which is the same for every
    // case. "OK" is the same in both languages. A text that starts in Latin letters but goes on in
    // Cyrillic still gets Russian buttons.
    const struct {
        QString text;
        int flags;
        QStringList buttons;
    } cases[] = {
        {"Save?", MB_YESNOCANCEL, {"Yes", "No", "Cancel"}},
        {"Go on?", MB_OKCANCEL, {"OK", "Cancel"}},
        {"Again?", MB_RETRYCANCEL, {"Retry", "Cancel"}},
        {"Done", MB_OK, {"OK"}},
        {"Сохранить?", MB_YESNOCANCEL, {"Да", "Нет", "Отмена"}},
        {"Продолжить?", MB_OKCANCEL, {"OK", "Отмена"}},
        {"Повторить?", MB_RETRYCANCEL, {"Повтор", "Отмена"}},
        {"Внимание! Разрешён ввод только одного ВК!", MB_YESNO, {"Да", "Нет"}},
        {"COM1: Прибор не найден", MB_YESNO, {"Да", "Нет"}},
    };
    Dialog_Script script;
    for (const auto& c : cases)
        Application_MessageBox(c.text, "Zuna", c.flags | MB_ICONQUESTION);
    ASSERT_EQ(script.shown().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(script.shown()[i].buttons, cases[i].buttons) << cases[i].text.toStdString();
}

TEST(MessageBoxes, DefaultButtonIsTheOneNamedOrTheFirst)
{
    Dialog_Script script;
    // MB_DEFBUTTON2 picks the second button and MB_DEFBUTTON3 the third. With no such flag the
    // first button is the default. MessageDlg's fourth argument names its default, and without it
    // the default is again the first button.
    Application_MessageBox("Продолжить?", "Внимание", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    Application_MessageBox("Сохранить?", "Внимание", MB_YESNOCANCEL | MB_DEFBUTTON3);
    Application_MessageBox("Продолжить?", "Внимание", MB_YESNO);
    MessageDlg("Continue?", Dlg_Type::Warning, mbYes | mbNo, mbNo);
    MessageDlg("Continue?", Dlg_Type::Warning, mbYes | mbNo);
    ShowMessage(" Error input");
    QStringList defaults;
    for (const Shown_Box& box : script.shown())
        defaults << box.default_button;
    EXPECT_EQ(defaults, QStringList({"Нет", "Отмена", "Да", "No", "Yes", "OK"}));

    // Built directly, the window marks as default the button whose answer code matches the last
    // argument. Each button carries its code in an "answer" property.
    const auto window = Message_Box_Window("Внимание", "Продолжить?", Box_Icon::Warning,
                                           {{IDYES, "Да"}, {IDNO, "Нет"}}, IDNO);
    ASSERT_NE(window->defaultButton(), nullptr);
    EXPECT_EQ(window->defaultButton()->text(), "Нет");
    EXPECT_EQ(window->defaultButton()->property("answer").toInt(), IDNO);
}

TEST(MessageBoxes, EmptyCaptionShowsAnEmptyTitleBar)
{
    const auto box = Message_Box_Window(
        "", "Извините! В настоящий момент справочный материал находится в разработке!", Box_Icon::Information,
        {{IDOK, "OK"}}, IDOK);
    box->show();
    // An empty window title would make Qt show the program's name instead.
    EXPECT_FALSE(box->windowTitle().isEmpty());
    // The title is made of blanks only, so it is not empty yet shows nothing.
    EXPECT_TRUE(box->windowTitle().trimmed().isEmpty());
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_TRUE(box->windowHandle()->title().trimmed().isEmpty());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << "the window's name is its title";
    box->close();
}

TEST(MessageBoxes, BoxIsWideEnoughForItsCaption)
{
    // The bold MDI title bar font serves as an estimate of the width of the caption text in a
    // title bar.
    QFont title_font = QApplication::font("QMdiSubWindowTitleBar");
    title_font.setBold(true);
    const QFontMetrics metrics(title_font);
    for (const QString& caption : {QString("Zuna"), QString("Mistake of the USB-connection!"),
                                   QString("Порог чувствительности канала Fam ")}) {
        const auto box = Message_Box_Window(caption, " Error input", Box_Icon::None, {{IDOK, "OK"}}, IDOK);
        box->show();
        // Beside the caption a title bar holds the window's icon and three buttons.
        EXPECT_GE(box->width(), metrics.horizontalAdvance(caption) + 120) << caption.toStdString();
        box->close();
    }
}

TEST(MessageBoxes, UnansweredBoxGetsTheMostCautiousAnswer)
{
    Dialog_Script script;
    // The cautious answer is Cancel when there is one, otherwise No. A box with only OK gets OK.
    EXPECT_EQ(Application_MessageBox("?", "Внимание", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(Application_MessageBox("?", "Внимание", MB_YESNO), IDNO);
    EXPECT_EQ(MessageDlg("!", Dlg_Type::Information, mbOK), IDOK);
    EXPECT_EQ(script.unanswered(), 3);
}

TEST(MessageBoxes, ButtonCanBeRelabelled)
{
    Dialog_Script script;
    script.answer(IDCANCEL);
    // The last argument maps an answer code to a new label. The ampersand is kept in the recorded
    // text, and the code returned is still IDCANCEL.
    EXPECT_EQ(Application_MessageBox("Link", "Внимание", MB_OKCANCEL, {{IDCANCEL, "&ТECT"}}), IDCANCEL);
    EXPECT_EQ(script.shown().at(0).buttons, QStringList({"OK", "&ТECT"}));
}

TEST(MessageBoxes, DialogsTakePathsColoursAndModalWork)
{
    Dialog_Script script;
    // Each answer has the type of the dialog it serves. A QString is a file path, and an empty one
    // means cancelled. A QColor is the chosen colour. IDOK and IDCANCEL make Print_Dialog return
    // true and false. A callable gets the real dialog and returns its result.
    script.answer(QString("/tmp/a.zun")).answer(QString()).answer(QColor(Qt::red)).answer(IDOK).answer(IDCANCEL);
    script.answer([](QDialog& dialog) {
        dialog.setWindowTitle("worked");
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(Open_File_Dialog({"Открыть существующий файл", "Файл результатов (*.zun)", "", ""}), "/tmp/a.zun");
    EXPECT_EQ(Save_File_Dialog({"Сохранение результатов", "Файл результатов (*.zun)", "zun", ""}), "");
    EXPECT_EQ(Color_Dialog(Qt::black), QColor(Qt::red));
    QPrinter printer;
    EXPECT_TRUE(Print_Dialog(printer));
    EXPECT_FALSE(Print_Dialog(printer));
    QDialog dialog;
    dialog.setWindowTitle("Новый протокол");
    // The callback runs on the dialog itself, so its change of title is visible afterwards.
    EXPECT_EQ(Show_Modal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), "worked");

    const auto& shown = script.shown();
    ASSERT_EQ(shown.size(), 6u);
    // The record lists the calls in order, so indexes 2 and 4 are the colour and the second print
    // dialog.
    EXPECT_EQ(shown[0].kind, Box_Kind::Open_File);
    EXPECT_EQ(shown[0].caption, "Открыть существующий файл");
    EXPECT_EQ(shown[1].kind, Box_Kind::Save_File);
    EXPECT_EQ(shown[3].kind, Box_Kind::Print);
    EXPECT_EQ(shown[5].kind, Box_Kind::Modal);
    EXPECT_EQ(shown[5].caption, "Новый протокол");
}

TEST(MessageBoxes, CancelledColourAndUnscriptedModalAreRefused)
{
    Dialog_Script script;
    // An invalid QColor stands for a cancelled colour dialog, which yields no value.
    script.answer(QColor());
    EXPECT_FALSE(Color_Dialog(Qt::black).has_value());
    QDialog dialog;
    EXPECT_EQ(Show_Modal(dialog), QDialog::Rejected);
    // The colour call found its scripted answer; only the modal dialog had none, fell back to
    // Rejected and was counted.
    EXPECT_EQ(script.unanswered(), 1);
}
