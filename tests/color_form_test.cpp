/*
 * Tests the four-line font description and the result-format dialog built on it. The free tests
 * check that read_font_description takes what it can from a name, size, colour and style list and
 * keeps the default for the rest, and that font_description_lines writes four lines back. The
 * ColorForm fixture seeds the global Result_Colors and the main form's stored font lists, then
 * builds a TColor_Form and activates it. Dialog_Script answers each modal box in the order the
 * dialog shows them: a QColor for a colour chooser, a callback for the font chooser. Edits reach
 * Result_Colors, the stored fonts and Language only through Ok_ButtonClick; Cancel_ButtonClick
 * leaves them as they were.
 */
#include "app/color_form.h"
#include "app/font_chooser.h"
#include "app/font_description.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/text/string_list.h"

#include <QApplication>
#include <QMouseEvent>

TEST(FontDescription, ReadsWhatIsThereAndKeepsTheDesignForTheRest)
{
    // A default-built description is expected whenever fewer than four lines are given.
    const Font_Description design;
    // Invalid fields fall back on their own: a size that is not a positive integer gives 8, a
    // colour that is not a 32-bit integer gives 0, an empty name gives "Times New Roman", and only
    // the exact text "fsBold" counts as bold. The colour is read as a signed 32-bit value, so
    // -2147483640 is 2^32 - 2147483640 = 0x80000008. " 10 " is accepted after trimming, "9.5" and
    // "0" are rejected, and lines after the fourth are ignored.
    const struct {
        QStringList lines;
        Font_Description expected;
    } cases[] = {
        {{}, design},
        {{"Arial", "9"}, design},  // short: the list of a first start
        {{"Arial", "9", "255", "fsBold"}, {"Arial", 9, 0x0000FF, true, false}},
        {{"Arial", " 10 ", "-2147483640", "fsNormal"}, {"Arial", 10, 0x80000008, false, false}},
        {{"Arial", "big", "red", "fsBold"}, {"Arial", 8, 0, true, false}},
        {{"Arial", "9.5", "99999999999", "bold"}, {"Arial", 8, 0, false, false}},
        {{"Arial", "12", "65280", "fsBold", "extra"}, {"Arial", 12, 0x00FF00, true, false}},
        {{"", "0", "0", "fsBold"}, {"Times New Roman", 8, 0, true, false}},
    };
    // The failing case is named by its lines joined with '|'.
    for (const auto& c : cases)
        EXPECT_EQ(read_font_description(c.lines), c.expected) << c.lines.join('|').toStdString();
}

// Colours are written in decimal: 0x00563412 is 86*65536 + 52*256 + 18 = 5649426. A font that is
// both bold and italic is written as "fsNormal", the same as italic alone.
TEST(FontDescription, WritesFourLinesAndOnlyPlainBoldAsBold)
{
    const struct {
        Font_Description font;
        QStringList lines;
    } cases[] = {
        {{"Arial", 9, 0x00563412, true, false}, {"Arial", "9", "5649426", "fsBold"}},
        {{"Arial", 10, 0x80000008, true, true}, {"Arial", "10", "-2147483640", "fsNormal"}},
        {{"Arial", 8, 0, false, true}, {"Arial", "8", "0", "fsNormal"}},
        {{"Arial", 8, 0, false, false}, {"Arial", "8", "0", "fsNormal"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font_description_lines(c.font), c.lines);
        // Italic is never written, so what reads back is the font without italic, and bold only
        // when it was not italic too.
        Font_Description read_back = c.font;
        read_back.bold = c.font.bold && !c.font.italic;
        read_back.italic = false;
        EXPECT_EQ(read_font_description(c.lines), read_back);
    }
}

class ColorForm : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        // The seven colours include 0x80000005 and 0xFFFFFFFF, so a round trip that narrowed or
        // sign-mangled them would show up.
        Result_Colors = {0x00563412, 0x80000005, 0xFFFFFFFF, 0, 0x0000FF00, 0x00FF0000, 0x00000080};
        // "abc" is not a valid colour, and the application list has only two lines. Both would
        // read back as defaults, which lets the tests tell an untouched list from one that was
        // rewritten.
        form->Font_Result = {"Arial", "12", "abc", "fsBold"};
        form->Font_Application = {"Arial", "9"};
    }

    // FormActivate is called by hand because the tests never show the dialog. It loads the stored
    // values into the controls.
    std::unique_ptr<TColor_Form> open()
    {
        auto dialog = std::make_unique<TColor_Form>(form.get());
        dialog->FormActivate();
        return dialog;
    }

    // Works the font chooser: the style and size indexes, or cancels it.
    static Dialog_Script::Modal_Answer choose(std::optional<std::pair<int, int>> style_and_size,
                                               TFont_Chooser** seen = nullptr)
    {
        // The callback is captured by value, so it outlives this call. A null style_and_size
        // rejects the chooser without touching it; otherwise the indexes are set first and the
        // chooser is accepted.
        return [=](QDialog& dialog) {
            auto& chooser = dynamic_cast<TFont_Chooser&>(dialog);
            if (seen)
                *seen = &chooser;
            if (!style_and_size)
                return int(QDialog::Rejected);
            chooser.Style_Box->setCurrentIndex(style_and_size->first);
            chooser.Size_Box->setCurrentIndex(style_and_size->second);
            return int(QDialog::Accepted);
        };
    }
};

// Ok with nothing edited must leave even the unreadable "abc" colour and the two-line application
// list unchanged. This shows that Ok writes back only what was changed.
TEST_F(ColorForm, OkWithoutChangesLeavesEverythingByteIdentical)
{
    const auto colors = Result_Colors;
    const QString result_font = list_text(form->Font_Result);
    const QString application_font = list_text(form->Font_Application);
    auto dialog = open();
    dialog->Ok_ButtonClick();
    EXPECT_EQ(Result_Colors, colors);
    EXPECT_EQ(list_text(form->Font_Result), result_font);
    EXPECT_EQ(list_text(form->Font_Application), application_font);
    EXPECT_EQ(Language, 0);
}

TEST_F(ColorForm, ChosenColourIsStoredAsBgrBytesAndCancelDropsIt)
{
    // The same picks are made twice: once ending in Ok, once in Cancel.
    for (const bool ok : {true, false}) {
        Result_Colors.fill(0);
        auto dialog = open();
        Dialog_Script script;
        // The answers are used in order: the first by Warning_, the invalid QColor() cancels the
        // Fam_ chooser, and the third goes to Hex_.
        script.answer(QColor(0x12, 0x34, 0x56)).answer(QColor()).answer(QColor(0xAB, 0xCD, 0xEF));
        // A right-button release on Warning_ opens the chooser, so the button that was pressed is
        // not checked.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dialog->Warning_, &release);  // any button
        dialog->Fam_MouseUp();  // cancelled
        dialog->Hex_MouseUp();
        // The chooser opens on the colour it last returned.
        ASSERT_EQ(script.shown().size(), 3u);
        // The cancelled chooser and the next one both open on #123456, the last colour actually
        // returned.
        EXPECT_EQ(script.shown()[1].text, "#123456");
        EXPECT_EQ(script.shown()[2].text, "#123456");

        if (ok) {
            dialog->Ok_ButtonClick();
            // QColor(0x12, 0x34, 0x56) is stored with red in the low byte, as 0x00563412. The
            // cancelled pick leaves Color_Specific at 0.
            EXPECT_EQ(Result_Colors[Color_Questionable], 0x00563412u);
            EXPECT_EQ(Result_Colors[Color_Specific], 0u);
            EXPECT_EQ(Result_Colors[Color_Internal_Control], 0x00EFCDABu);
        } else {
            dialog->Cancel_ButtonClick();
            EXPECT_EQ(Result_Colors, decltype(Result_Colors){});
        }
    }
}

// Here the dialog is really shown. Showing loads the stored values, and a later hide, show and
// WindowActivate must not reload them over the Pozitive_ pick.
TEST_F(ColorForm, ShowingLoadsOnceSoChoicesSurviveAnotherActivation)
{
    TColor_Form dialog(form.get());
    dialog.show();
    EXPECT_EQ(dialog.Pozitive_->Brush_Color(), Result_Colors[Color_Positive]);
    EXPECT_EQ(dialog.Button_Font_Result->text(), "Arial, 12");
    Dialog_Script script;
    script.answer(QColor(0x12, 0x34, 0x56));
    dialog.Pozitive_MouseUp();
    dialog.hide();
    dialog.show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &activate);
    dialog.Ok_ButtonClick();
    EXPECT_EQ(Result_Colors[Color_Positive], 0x00563412u);
    // The font chooser was never opened, so the stored list keeps its "abc" colour.
    EXPECT_EQ(form->Font_Result, QStringList({"Arial", "12", "abc", "fsBold"}));
}

// Language 0 shows Russian captions and hides Eng_. Change_LangClick toggles Pending_Language and
// recaptions at once. Only Ok copies Pending_Language into Language.
TEST_F(ColorForm, LanguageSwitchChangesEveryCaptionAndIsStoredOnOk)
{
    auto dialog = open();
    EXPECT_EQ(dialog->Label9->text(), "Положительный результат");
    EXPECT_FALSE(dialog->Eng_->isVisibleTo(dialog.get()));

    dialog->Change_LangClick();
    EXPECT_EQ(dialog->Pending_Language, 1);
    EXPECT_EQ(dialog->windowTitle(), "Result format");
    EXPECT_EQ(dialog->PageControl1->tabText(0), "Color");
    EXPECT_EQ(dialog->Label3->text(), "(After change the font is recommended reboot application...)");
    EXPECT_EQ(dialog->Change_Lang->text(), "Change Language");
    EXPECT_TRUE(dialog->Eng_->isVisibleTo(dialog.get()));

    // Toggling twice returns to Russian, so Ok stores 0 again.
    dialog->Change_LangClick();
    EXPECT_EQ(dialog->Pending_Language, 0);
    EXPECT_EQ(dialog->Label9->text(), "Положительный результат");
    EXPECT_EQ(dialog->Change_Lang->text(), "Сменить язык");
    EXPECT_FALSE(dialog->Eng_->isVisibleTo(dialog.get()));
    dialog->Ok_ButtonClick();
    EXPECT_EQ(Language, 0);

    auto once = open();
    once->Change_LangClick();
    once->Cancel_ButtonClick();
    EXPECT_EQ(Language, 0);
    auto stored = open();
    stored->Change_LangClick();
    stored->Ok_ButtonClick();
    EXPECT_EQ(Language, 1);

    // A language outside 0 and 1 shows English and switches to Russian.
    Language = 2;
    auto other = open();
    EXPECT_EQ(other->Label9->text(), "Positive result");
    other->Change_LangClick();
    EXPECT_EQ(other->Pending_Language, 0);
}

// Style index 3 is bold italic. The button shows it italic, but the write rule stores "fsNormal".
// The colour 255 is kept.
TEST_F(ColorForm, BoldItalicResultFontIsStoredAsNormal)
{
    form->Font_Result = {"Arial", "9", "255", "fsBold"};
    auto dialog = open();
    Dialog_Script script;
    script.answer(choose(std::pair{3, 1}));  // bold italic, 9
    dialog->Button_Font_ResultClick();
    EXPECT_EQ(dialog->Button_Font_Result->text(), "Arial, 9");
    EXPECT_TRUE(dialog->Button_Font_Result->font().italic());
    dialog->Ok_ButtonClick();
    EXPECT_EQ(form->Font_Result, QStringList({"Arial", "9", "255", "fsNormal"}));
}

// The chooser offers only sizes 8 to 10. A stored 12 is shown as is on the button, but it opens in
// the chooser as 10.
TEST_F(ColorForm, ChooserOffersEightToTenAndClampsOnlyWhenConfirmed)
{
    auto dialog = open();
    EXPECT_EQ(dialog->Button_Font_Result->text(), "Arial, 12");  // shown as stored
    TFont_Chooser* seen = nullptr;
    Dialog_Script script;
    // The chooser is cancelled, so nothing is rewritten and Ok keeps the "abc" list.
    script.answer(choose(std::nullopt, &seen));
    dialog->Button_Font_ResultClick();
    ASSERT_TRUE(seen);
    EXPECT_EQ(script.shown().at(0).kind, Box_Kind::Modal);
    dialog->Ok_ButtonClick();
    EXPECT_EQ(form->Font_Result, QStringList({"Arial", "12", "abc", "fsBold"}));

    auto again = open();
    script.answer([](QDialog& d) {
        auto& chooser = dynamic_cast<TFont_Chooser&>(d);
        QStringList sizes;
        for (int i = 0; i < chooser.Size_Box->count(); ++i)
            sizes << chooser.Size_Box->itemText(i);
        EXPECT_EQ(sizes, QStringList({"8", "9", "10"}));
        EXPECT_EQ(chooser.Size_Box->currentText(), "10");
        EXPECT_EQ(chooser.Name_Box->currentText(), "Arial");
        EXPECT_EQ(chooser.Style_Box->currentIndex(), 2);  // bold
        // The colour button is offered for the result font.
        EXPECT_TRUE(chooser.Color_Button->isVisibleTo(&chooser));
        return int(QDialog::Accepted);
    });
    again->Button_Font_ResultClick();
    again->Ok_ButtonClick();
    // Accepting writes the clamped size 10, and the unreadable colour as 0.
    EXPECT_EQ(form->Font_Result, QStringList({"Arial", "10", "0", "fsBold"}));
}

// The first choice (style 0, size 0) is accepted, yet the second chooser again opens on the stored
// size 10 and bold. The final list shows that the second choice won.
TEST_F(ColorForm, ResultChooserStartsFromTheStoredFontEachTime)
{
    form->Font_Result = {"Arial", "10", "255", "fsBold"};
    auto dialog = open();
    Dialog_Script script;
    script.answer(choose(std::pair{0, 0}));
    script.answer([](QDialog& d) {
        auto& chooser = dynamic_cast<TFont_Chooser&>(d);
        EXPECT_EQ(chooser.Size_Box->currentText(), "10");
        EXPECT_EQ(chooser.Style_Box->currentIndex(), 2);
        // The colour chosen here lands in the colour line.
        chooser.Color_ButtonClick();
        return int(QDialog::Accepted);
    });
    // This third answer is taken by Color_ButtonClick inside the second chooser. It is stored as
    // 0x00563412, which is 5649426.
    script.answer(QColor(0x12, 0x34, 0x56));
    dialog->Button_Font_ResultClick();
    dialog->Button_Font_ResultClick();
    dialog->Ok_ButtonClick();
    EXPECT_EQ(form->Font_Result, QStringList({"Arial", "10", QString::number(0x00563412), "fsBold"}));
}

// The application chooser hides the colour button, and the stored colour 255 is carried through.
// Style 2 with size index 1 gives bold, 9. Cancel leaves both the list and the main window's font
// alone; Ok sets both.
TEST_F(ColorForm, ApplicationFontKeepsItsColourAndReachesTheMainWindowOnOk)
{
    form->Font_Application = {"Arial", "10", "255", "fsNormal"};
    for (const bool ok : {false, true}) {
        const QFont before = form->font();
        auto dialog = open();
        Dialog_Script script;
        script.answer([](QDialog& d) {
            auto& chooser = dynamic_cast<TFont_Chooser&>(d);
            EXPECT_FALSE(chooser.Color_Button->isVisibleTo(&chooser));
            chooser.Style_Box->setCurrentIndex(2);
            chooser.Size_Box->setCurrentIndex(1);
            return int(QDialog::Accepted);
        });
        dialog->Button_Font_ApplicationClick();
        if (!ok) {
            dialog->Cancel_ButtonClick();
            EXPECT_EQ(form->Font_Application, QStringList({"Arial", "10", "255", "fsNormal"}));
            EXPECT_EQ(form->font(), before);
            continue;
        }
        dialog->Ok_ButtonClick();
        EXPECT_EQ(form->Font_Application, QStringList({"Arial", "9", "255", "fsBold"}));
        EXPECT_EQ(form->font().pointSize(), 9);
        EXPECT_TRUE(form->font().bold());
    }
}
