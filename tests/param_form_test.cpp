// The device-parameters dialog: what it shows of the settings, what its
// fields let through, and what Ok and Cancel leave in the settings.
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/up_down.h"
#include "service/param_form.h"

#include <QApplication>
#include <QKeyEvent>

#include <limits>

namespace {

// Fixture whose SetUp loads known values into the global device settings before each test. Several
// lie outside the fields' ranges, so each test can see how the dialog brings them in.
class ParamForm : public Main_Form_Test {
protected:
    // The separator is fixed to a comma so the expected gain texts such as "1,250" hold on any
    // machine. Offset 1500, Offset_Hex -3 and Err_fon 150 fall outside their fields' ranges.
    // Fon_fam 70000 lies above 65535.
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        override_decimal_separator(u',');
        Language = 0;
        Offset = 1500;
        Coef_fam = 1.25f;
        Coef_hex = 0.5f;
        Offset_Fam = 12.7f;
        Offset_Hex = -3.0f;
        Fon_fam = 70000;
        Fon_hex = 40;
        Err_fon = 150;
        Enable_Multiplex = 1;
        Disable_BK = 0;
    }
    // Language is a global that several tests set to 1, so it is put back before the next test
    // runs.
    void TearDown() override
    {
        Language = 0;
        Main_Form_Test::TearDown();
    }

    // Sends each character to the field as a KeyPress event, one at a time and synchronously. '\b'
    // becomes Backspace and '\r' becomes Return. Any other character goes with key 0 and only its
    // text, so the field's filter must judge it by that text.
    static void type(QLineEdit* edit, const QString& keys)
    {
        for (const QChar c : keys) {
            const int key = c == u'\b' ? Qt::Key_Backspace : c == u'\r' ? Qt::Key_Return : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    // Snapshot of every global the dialog can write. The defaulted == compares floats exactly, so
    // one EXPECT catches any change.
    struct Settings {
        int32_t offset;
        float coef_fam, coef_hex, offset_fam, offset_hex;
        int32_t fon_fam, fon_hex, err_fon;
        uint8_t multiplex, bk;
        bool operator==(const Settings&) const = default;
    };
    static Settings settings()
    {
        return {Offset, Coef_fam, Coef_hex, Offset_Fam, Offset_Hex, Fon_fam, Fon_hex, Err_fon, Enable_Multiplex,
                Disable_BK};
    }
};

} // namespace

// Values outside a range are clamped and integer fields truncate: Offset 1500 shows 1000,
// Offset_Fam 12.7 shows 12 and Err_fon 150 shows 100. Gains show three decimals with the system
// separator.
TEST_F(ParamForm, ShowsTheSettingsWithinTheFieldsRangesAndOkStoresWhatItShows)
{
    TParam_Form d(form.get());
    d.FormActivate();
    EXPECT_EQ(d.Offset->text(), "1000");
    EXPECT_EQ(d.Coef_fam->text(), "1,250");
    EXPECT_EQ(d.Offset_Fam->text(), "12");
    EXPECT_EQ(d.Coef_hex->text(), "0,500");
    EXPECT_EQ(d.Offset_Hex->text(), "0");
    EXPECT_EQ(d.Fon_fam->text(), "1000");  // not the low 16 bits of 70000
    EXPECT_EQ(d.Fon_hex->text(), "40");
    EXPECT_EQ(d.Err_fon->text(), "100");
    EXPECT_TRUE(d.enable_multiplex->isChecked());
    EXPECT_FALSE(d.disable_BK->isChecked());
    // The two checkboxes show the stored flags but cannot be changed here.
    EXPECT_FALSE(d.enable_multiplex->isEnabled());
    EXPECT_FALSE(d.disable_BK->isEnabled());
    EXPECT_EQ(d.windowTitle(), "Параметры прибора");
    EXPECT_EQ(d.Label8->text(), "Погрешность в показаниях фоновых пробирок");

    // Ok writes back what the fields show, so the clamped values replace the stored ones, for
    // example Offset 1500 becomes 1000 and Offset_Hex -3 becomes 0.
    d.Ok_ButtonClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(settings(), (Settings{1000, 1.25f, 0.5f, 12.0f, 0.0f, 1000, 40, 100, 1, 0}));
}

// up_down_position truncates toward zero (12.7 to 12, 999.99 to 999, -0.9 to 0). It clamps to
// 0..1000, so 1e30 gives 1000 and -1e30 gives 0, and NaN gives 0.
TEST_F(ParamForm, StoredValuesBecomePositionsSafely)
{
    const struct {
        double value;
        int position;
    } cases[] = {
        {12.7, 12}, {-0.9, 0},     {1500, 1000}, {1e30, 1000}, {-1e30, 0},
        {999.99, 999}, {std::numeric_limits<double>::quiet_NaN(), 0}, {70000, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(up_down_position(c.value, 0, 1000), c.position) << c.value;
}

TEST_F(ParamForm, CancelAndTheCloseBoxChangeNothing)
{
    // One pass ends with the Cancel button, the other by closing the window.
    for (const bool cancel : {true, false}) {
        const Settings before = settings();
        TParam_Form d(form.get());
        d.Offset->selectAll();
        type(d.Offset, "25");
        d.Coef_fam->clear();
        type(d.Coef_fam, "3,5");
        d.UpDown_Err_fon->Click(false);
        // Confirms the edits really took hold, so unchanged settings are down to Cancel or close,
        // not to refused input.
        EXPECT_EQ(d.Offset->text(), "25");
        if (cancel)
            d.SpeedButton1Click();
        else
            d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(settings(), before);
    }
}

TEST_F(ParamForm, IntegerFieldsHoldOnlyWholeNumbersWithinTheirRange)
{
    // 500 is in range, so the field starts at "500" for the cases below.
    Offset = 500;
    TParam_Form d(form.get());
    const struct {
        QLineEdit* field;
        QString keys;
        QString shown;
    } cases[] = {
        {d.Offset, "0", "500"},      // 5000 is beyond 1000
        {d.Offset, "a-,.\r ", "500"},  // nothing but digits and Backspace
        {d.Offset, "\b", "50"},
        {d.Offset, "0", "500"},
        {d.Offset, "\b\b\b", "5"},  // an empty field shows the position again
        {d.Err_fon, "\b\b", "1"},
        {d.Err_fon, "01", "10"},    // 101 is beyond 100
    };
    // The cases act in turn on the live fields, each starting from the text the previous one left.
    // For example "50" plus "0" gives "500", and then three Backspaces empty it.
    for (const auto& c : cases) {
        type(c.field, c.keys);
        EXPECT_EQ(c.field->text(), c.shown) << c.keys.toStdString();
    }

    // Pasted text fares no better than typed text.
    d.Offset->setText("12x");
    // setText is checked like typing, so "12x" is refused and the earlier "5" stays.
    EXPECT_EQ(d.Offset->text(), "5");
    d.Offset->setText("999");
    EXPECT_EQ(d.Offset->text(), "999");
    // One step up from 999 reaches the maximum, 1000.
    d.UpDown_Offset->Click(true);
    EXPECT_EQ(d.Offset->text(), "1000");

    d.Ok_ButtonClick();
    EXPECT_EQ(Offset, 1000);
}

TEST_F(ParamForm, GainFieldsTakeOneSystemSeparatorAndLeaveFormatted)
{
    TParam_Form d(form.get());
    d.Coef_fam->clear();
    // Only the first comma is taken. The second comma, the point, the letter and the minus are
    // refused, giving "1,25".
    type(d.Coef_fam, "1,2,.5a-");
    EXPECT_EQ(d.Coef_fam->text(), "1,25");
    // One exit handler serves both gain fields and takes the field as its argument. Leaving the
    // field pads the text to three decimals.
    d.Coef_famExit(d.Coef_fam);
    EXPECT_EQ(d.Coef_fam->text(), "1,250");

    // Pasting: only what a gain can be made of, and what a float keeps.
    for (const QString& refused : QStringList{"abc", "1.5", "1,2,3", "1e5", "--1", QString(40, u'9')}) {
        // Each paste replaces the whole selection. Refusals cover the point (not the separator
        // here), a second comma, an exponent, a double minus and forty nines, which are too big
        // for a float.
        d.Coef_hex->selectAll();
        d.Coef_hex->insert(refused);
        EXPECT_EQ(d.Coef_hex->text(), "0,500") << refused.toStdString();
    }

    // Leaving the field treats an empty text or a lone separator as 0 and cuts extra decimals:
    // "2,0004" leaves "2,000".
    for (const auto& [typed, left] : {std::pair{"", "0,000"}, std::pair{",", "0,000"}, std::pair{"7,", "7,000"},
                                      std::pair{",25", "0,250"}, std::pair{"2,0004", "2,000"}}) {
        d.Coef_hex->clear();
        type(d.Coef_hex, typed);
        d.Coef_famExit(d.Coef_hex);
        EXPECT_EQ(d.Coef_hex->text(), left) << typed;
    }

    d.Coef_hex->setText("0,001");
    // A step is 0.001 and the gain stops at 0, so a second step down changes nothing.
    d.UpDown_Coef_hex->Click(false);
    EXPECT_EQ(d.Coef_hex->text(), "0,000");
    d.UpDown_Coef_hex->Click(false);
    EXPECT_EQ(d.Coef_hex->text(), "0,000");
    d.UpDown_Coef_fam->Click(true);
    EXPECT_EQ(d.Coef_fam->text(), "1,251");

    // A lone separator left in a field does not stop Ok.
    d.Coef_hex->setText(",");
    // Return in a field moves focus to the Ok button.
    type(d.Coef_hex, "\r");
    EXPECT_EQ(d.focusWidget(), d.Ok_Button);
    d.Ok_ButtonClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(Coef_fam, 1.251f);
    EXPECT_EQ(Coef_hex, 0.0f);
}

// With a point separator the comma is refused and only one point is taken, so "2,.7." leaves
// "2.7".
TEST_F(ParamForm, EnglishCaptionsAndThePointSeparator)
{
    override_decimal_separator(u'.');
    Language = 1;
    TParam_Form d(form.get());
    d.FormActivate();
    EXPECT_EQ(d.windowTitle(), "Device parameters");
    EXPECT_EQ(d.Label4->text(), "FAM channel 'low signal' value");
    EXPECT_EQ(d.disable_BK->text(), "    Off IC channel");
    EXPECT_EQ(d.Cancel_Button->text(), "Cancel");
    EXPECT_EQ(d.Coef_fam->text(), "1.250");
    d.Coef_fam->clear();
    type(d.Coef_fam, "2,.7.");
    EXPECT_EQ(d.Coef_fam->text(), "2.7");
}

TEST_F(ParamForm, TheCommandAsksFirst)
{
    struct Case {
        int language;
        int answer;
        bool opened;
    };
    // A No answer leaves the dialog closed and the settings unchanged. A Yes answer opens it, and
    // Ok then clamps Offset from 1500 to 1000.
    for (const Case c : {Case{0, IDNO, false}, Case{0, IDYES, true}, Case{1, IDNO, false}, Case{1, IDYES, true}}) {
        Language = c.language;
        // Taken on each pass, since a Yes pass has already changed Offset.
        const int before = Offset;
        bool opened = false;
        Dialog_Script script;
        // The second answer handles the modal dialog and is used only when the warning is answered
        // Yes.
        script.answer(c.answer).answer(Dialog_Script::Modal_Answer([&](QDialog& dialog) {
            opened = true;
            // Param_Form points to the dialog while it is open and is null again after the command
            // returns.
            EXPECT_EQ(Param_Form, &dialog);
            static_cast<TParam_Form&>(dialog).Ok_ButtonClick();
            return dialog.result();
        }));
        form->Device_submenuClick();
        const Shown_Box& box = script.shown().at(0);
        if (c.language == 0) {
            EXPECT_EQ(box.kind, Box_Kind::Application);
            EXPECT_EQ(box.caption, "Внимание");
            EXPECT_EQ(box.text, "Изменение настроек прибора может привести к нежелательным последствиям. Продолжить?");
            EXPECT_EQ(box.buttons, QStringList({"Да", "Нет"}));
        } else {
            EXPECT_EQ(box.kind, Box_Kind::Dialog);
            EXPECT_EQ(box.text, "Changing device settings can lead to unpredictable consequences. Continue?");
            EXPECT_EQ(box.buttons, QStringList({"Yes", "No"}));
        }
        EXPECT_EQ(box.icon, Box_Icon::Warning);
        EXPECT_EQ(box.default_button, c.language == 0 ? "Нет" : "No") << "Enter must not change the instrument";
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(Offset, c.opened ? 1000 : before);
        EXPECT_EQ(Param_Form, nullptr);
    }
    EXPECT_FALSE(form->Device_submenu->isEnabled());
}

// Painting the shown window moves focus to Ok. A later repaint of a single field leaves focus on
// that field.
TEST_F(ParamForm, PaintingTheWindowFocusesOkButAFieldRepaintDoesNot)
{
    TParam_Form d(form.get());
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.focusWidget(), d.Ok_Button);

    d.Coef_fam->setFocus();
    d.Coef_fam->repaint();
    QApplication::processEvents();
    EXPECT_EQ(d.focusWidget(), d.Coef_fam);
    d.close();
}
