// Qt's standard dialogs speak the desktop's language; the program's own
// captions, messages and box buttons speak only the language it is set to.
#include "app/color_form.h"
#include "app/new_form.h"
#include "app/num_form.h"
#include "app/operator_form.h"
#include "app/test_form.h"
#include "forms/main_form_design.h"
#include "main_form_fixture.h"
#include "program_windows.h"
#include "platform/widgets/message_boxes.h"
#include "platform/program/qt_translations.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "run/measure_form.h"
#include "service/console_form.h"
#include "service/param_form.h"
#include "service/testing_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>

namespace {

const QLocale Russian_Desktop(QLocale::Russian, QLocale::Russia);
const QLocale Hebrew_Desktop(QLocale::Hebrew, QLocale::Israel);

QString label_text(const QWidget& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QString("(no %1)").arg(name);
}

QStringList button_texts(const QWidget& dialog)
{
    QStringList texts;
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isVisibleTo(&dialog) && !b->text().isEmpty())
            texts << b->text();
    texts.sort();
    return texts;
}

// What the open dialog shows a user, in its own widgets rather than the desktop's.
QStringList file_dialog_texts()
{
    QFileDialog dialog(nullptr, "Zuna", QDir::tempPath(), "*.zun");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return QStringList{label_text(dialog, "lookInLabel"), label_text(dialog, "fileNameLabel"),
                       label_text(dialog, "fileTypeLabel")}
         + button_texts(dialog);
}

bool written_in(const QString& text, QChar::Script script)
{
    return std::any_of(text.begin(), text.end(), [script](QChar c) { return c.script() == script; });
}

// Every text a window holds in its controls, menus and title.
QStringList texts_of(const QWidget& window)
{
    QStringList texts{window.windowTitle()};
    for (const QObject* o : window.findChildren<QObject*>()) {
        const QString who = QString(o->metaObject()->className()) + ' ' + o->objectName() + ' ';
        for (const char* property : {"text", "title", "windowTitle", "toolTip", "placeholderText"}) {
            const QVariant value = o->property(property);
            if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
                texts << who + property + ": " + value.toString();
        }
        if (const auto* combo = qobject_cast<const QComboBox*>(o))
            for (int i = 0; i < combo->count(); ++i)
                texts << who + "item: " + combo->itemText(i);
    }
    return texts;
}

template <typename Window>
QStringList shown_texts(QWidget* owner)
{
    Window window(owner);
    window.show();
    QApplication::processEvents();
    return texts_of(window);
}

class Own_Texts : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        Dialog_Script no_settings;  // the main window's first showing says so
        form->show();
        form->Timer1->stop();
        QApplication::processEvents();
    }

    // The main window and every set-up and service window, in both
    // languages, with the boxes that opening them asks.
    QStringList program_texts()
    {
        QStringList texts;
        Com_Port = -1;
        for (int language : {0, 1}) {
            Dialog_Script boxes;  // the console's and the detection window's port questions
            Language = language;
            form->Set_Language();
            form->StatusBar->Set_Panel_Text(0, {});  // the clock
            texts << texts_of(*form);
            texts << shown_texts<TNew_Form>(form.get()) << shown_texts<TTest_Form>(form.get())
                  << shown_texts<TOperator_Form>(form.get()) << shown_texts<TNum_Form>(form.get())
                  << shown_texts<TColor_Form>(form.get()) << shown_texts<TParam_Form>(form.get())
                  << shown_texts<TForm_Testing>(form.get()) << shown_texts<TForm1>(form.get())
                  << shown_texts<TMeasure_Form>(form.get());
            for (const Shown_Box& box : boxes.shown())
                texts << box.caption + " | " + box.text + " | " + box.buttons.join(", ");
        }
        Language = 0;
        return texts;
    }
};

} // namespace

TEST(QtTranslations, StandardDialogsSpeakTheDesktopsLanguage)
{
    // As this process's own desktop has them.
    const QStringList before = file_dialog_texts();
    ASSERT_FALSE(before.join(' ').contains("(no ")) << before.join(", ").toStdString();
    EXPECT_EQ(install_qt_translations(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);

    {
        const auto russian = install_qt_translations(Russian_Desktop);
        ASSERT_NE(russian, nullptr) << "Qt's translations are not installed";
        const QStringList texts = file_dialog_texts();
        ASSERT_EQ(texts.size(), before.size());
        for (const QString& text : texts)
            EXPECT_TRUE(written_in(text, QChar::Script_Cyrillic)) << text.toStdString();

        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog);
        EXPECT_TRUE(button_texts(colours).contains(QString("Отмена")));
    }
    EXPECT_EQ(file_dialog_texts().join(", ").toStdString(), before.join(", ").toStdString())
        << "gone with the translator";
}

TEST_F(Own_Texts, KeepTheProgramsLanguageUnderQtsTranslations)
{
    const QStringList plain = program_texts();
    const auto russian = install_qt_translations(Russian_Desktop);
    ASSERT_NE(russian, nullptr);
    const QStringList translated = program_texts();
    for (qsizetype i = 0; i < std::max(plain.size(), translated.size()); ++i)
        ASSERT_EQ(translated.value(i).toStdString(), plain.value(i).toStdString()) << i;

    Dialog_Script script;
    Application_MessageBox("Save the results?", "Attention!", MB_YESNOCANCEL | MB_ICONQUESTION);
    Application_MessageBox("Сохранить результаты?", "Внимание", MB_RETRYCANCEL);
    MessageDlg("Continue?", Dlg_Type::Confirmation, mbYes | mbNo | mbOK | mbCancel);
    ShowMessage("Error output");
    ASSERT_EQ(script.shown().size(), 4u);
    const auto buttons = [&](size_t box) { return script.shown()[box].buttons.join(", ").toStdString(); };
    EXPECT_EQ(buttons(0), "Yes, No, Cancel");
    EXPECT_EQ(buttons(1), "Повтор, Отмена");
    EXPECT_EQ(buttons(2), "Yes, No, OK, Cancel");
    EXPECT_EQ(script.shown()[2].caption, "Confirmation");
    EXPECT_EQ(buttons(3), "OK");

    // The window a box is shown in carries those captions, not Qt's.
    const auto box = Message_Box_Window("Attention!", "Save the results?", Box_Icon::Question,
                                        {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, IDYES);
    EXPECT_EQ(button_texts(*box).join(", ").toStdString(), "Cancel, No, Yes");
}

// The controls of a window that run right to left.
QStringList right_to_left(const QWidget& window)
{
    QStringList turned;
    QList<const QWidget*> controls{&window};
    for (const QWidget* w : window.findChildren<QWidget*>())
        controls << w;
    for (const QWidget* w : controls)
        if (w->isRightToLeft())
            turned << QString(w->metaObject()->className()) + ' ' + w->objectName();
    return turned;
}

// Zuna's languages both run left to right, and its windows are designed so:
// Qt's translations for a right-to-left desktop turn none around, before or
// after the program's language is switched; Qt's dialogs still speak the
// desktop's language.
TEST_F(Own_Texts, WindowsRunLeftToRightUnderARightToLeftDesktop)
{
    const auto hebrew = install_qt_translations(Hebrew_Desktop);
    ASSERT_NE(hebrew, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(written_in(file_dialog_texts().join(' '), QChar::Script_Hebrew));

    for (int switches = 0; switches < 2; ++switches) {
        const std::string when = switches ? "after the language switch" : "at start";
        QMenuBar* menus = form->menuBar();
        EXPECT_LT(menus->actionGeometry(form->Protocol_menu->menuAction()).x(),
                  menus->actionGeometry(form->Preference_menu->menuAction()).x())
            << when;
        EXPECT_LT(form->GRID->columnViewportPosition(0), form->GRID->columnViewportPosition(6)) << when;
        EXPECT_EQ(right_to_left(*form).join(", ").toStdString(), "") << when;

        Dialog_Script boxes;  // the console's and the detection window's port questions
        for (const auto& [name, open, activated] : program_windows(*form, boxes)) {
            const std::unique_ptr<QWidget> window = open();
            window->show();
            QApplication::processEvents();
            EXPECT_EQ(right_to_left(*window).join(", ").toStdString(), "") << name << ", " << when;
        }

        // The colours dialog's language switch, as its Ok leaves the main window.
        TColor_Form colours(form.get());
        colours.show();
        QApplication::processEvents();
        colours.Change_LangClick();
        colours.Ok_ButtonClick();
        form->Set_Language();
        QApplication::processEvents();
    }
    Language = 0;
}

// The program as it starts on a desktop: Qt's texts in the desktop's
// language, numbers for files with "." whatever it is, windows left to
// right on a right-to-left desktop too, and the program's numbers with the
// desktop's separator only where it is "," or ".".
TEST(QtTranslations, ProgramStartsWithTheDesktopsLanguageForQtAndCNumbers)
{
    const auto look_in = [](const QLocale& desktop) {
        const auto translations = install_qt_translations(desktop);
        return translations ? QCoreApplication::translate("QFileDialog", "Look in:") : QStringLiteral("Look in:");
    };
    const struct {
        const char* lang;
        QString look_in;
        const char* separator;
    } desktops[] = {{"ru_RU.UTF-8", look_in(Russian_Desktop), ","},
                    {"he_IL.UTF-8", look_in(Hebrew_Desktop), "."},
                    {"fa_IR.UTF-8", look_in(QLocale(QLocale::Persian, QLocale::Iran)), "."},
                    {"ar_SA.UTF-8", look_in(QLocale(QLocale::Arabic, QLocale::SaudiArabia)), "."},
                    {"C.UTF-8", "Look in:", "."}};
    ASSERT_NE(desktops[0].look_in, "Look in:");  // Qt's Russian and Hebrew texts are there
    ASSERT_NE(desktops[1].look_in, "Look in:");
    for (const auto& d : desktops) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"})
            environment.remove(name);
        environment.insert("LANG", d.lang);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        probe.setProcessEnvironment(environment);
        probe.start(ZUNA_DESKTOP_LANGUAGE_PROBE);
        ASSERT_TRUE(probe.waitForFinished(30000)) << d.lang;
        EXPECT_EQ(probe.exitCode(), 0) << d.lang;
        EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toStdString(),
                  (d.look_in + "|0.5|LTR|" + d.separator).toStdString())
            << d.lang;
    }
}
