#include "platform/message_boxes.h"

#include <QDialog>
#include <QPrinter>

#include <gtest/gtest.h>

TEST(MessageBoxes, ScriptedAnswersReachTheCallerInOrder)
{
    Dialog_Script script;
    script.answer(IDNO).answer(IDCANCEL).answer(IDYES);

    EXPECT_EQ(Application_MessageBox("Сохранить?", "Внимание", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageDlg("Save?", Dlg_Type::Warning, mbYes | mbNo | mbCancel), IDCANCEL);
    EXPECT_EQ(Application_MessageBox("Повторить?", "Внимание", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(script.unanswered(), 0);
    EXPECT_EQ(script.answers_left(), 0);
}

TEST(MessageBoxes, RecordsKindCaptionTextButtonsAndIcon)
{
    Dialog_Script script;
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
    EXPECT_EQ(shown[0].buttons, QStringList({"Да", "Нет", "Отмена"}));
    EXPECT_EQ(shown[0].icon, Box_Icon::Warning);

    EXPECT_EQ(shown[1].kind, Box_Kind::Dialog);
    EXPECT_EQ(shown[1].caption, "Warning");
    EXPECT_EQ(shown[1].buttons, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(shown[2].caption, "Error");
    EXPECT_EQ(shown[2].buttons, QStringList({"OK"}));
    EXPECT_EQ(shown[2].icon, Box_Icon::Error);

    EXPECT_EQ(shown[3].kind, Box_Kind::Plain);
    EXPECT_EQ(shown[3].caption, "Zuna");
    EXPECT_EQ(shown[3].text, " Error input");

    EXPECT_EQ(shown[4].icon, Box_Icon::Information);
    EXPECT_EQ(shown[4].buttons, QStringList({"OK"}));
    EXPECT_EQ(shown[5].icon, Box_Icon::Error);
    EXPECT_EQ(shown[6].buttons, QStringList({"OK", "Отмена"}));
    EXPECT_EQ(shown[6].icon, Box_Icon::Warning);
}

TEST(MessageBoxes, UnansweredBoxGetsTheMostCautiousAnswer)
{
    Dialog_Script script;
    EXPECT_EQ(Application_MessageBox("?", "Внимание", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(Application_MessageBox("?", "Внимание", MB_YESNO), IDNO);
    EXPECT_EQ(MessageDlg("!", Dlg_Type::Information, mbOK), IDOK);
    EXPECT_EQ(script.unanswered(), 3);
}

TEST(MessageBoxes, ButtonCanBeRelabelled)
{
    Dialog_Script script;
    script.answer(IDCANCEL);
    EXPECT_EQ(Application_MessageBox("Link", "Внимание", MB_OKCANCEL, {{IDCANCEL, "&ТECT"}}), IDCANCEL);
    EXPECT_EQ(script.shown().at(0).buttons, QStringList({"OK", "&ТECT"}));
}

TEST(MessageBoxes, DialogsTakePathsColoursAndModalWork)
{
    Dialog_Script script;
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
    EXPECT_EQ(Show_Modal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), "worked");

    const auto& shown = script.shown();
    ASSERT_EQ(shown.size(), 6u);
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
    script.answer(QColor());
    EXPECT_FALSE(Color_Dialog(Qt::black).has_value());
    QDialog dialog;
    EXPECT_EQ(Show_Modal(dialog), QDialog::Rejected);
    EXPECT_EQ(script.unanswered(), 1);
}
