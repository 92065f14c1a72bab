/*
 * Lets the user edit the result colours, the result and application fonts and the interface
 * language. All edits go into working copies, and they are written back only when Ok is pressed.
 * The constructor connects each colour shape to Choose_Color and each button to its handler. It
 * hands FormActivate to Once_Events, which loads the shapes from Result_Colors and the font lists
 * from the main window. Font choices are held in Font_Result_Text and Font_Application_Text, and
 * the language toggle in Pending_Language. Ok_ButtonClick copies all of them into Language,
 * Result_Colors and Main_Form; Cancel only rejects, so nothing is written.
 */
#include "app/color_form.h"

#include "app/font_chooser.h"
#include "app/font_description.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/string_grid.h"

namespace {

// Makes a font button preview its font: the face itself, its colour as the button text colour, and
// "name, size" as the caption.
void show_font(QPushButton* button, const Font_Description& font)
{
    button->setFont(to_qfont(font));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, to_qcolor(font.color));
    button->setPalette(palette);
    button->setText(font_caption(font));
}

} // namespace

TColor_Form::TColor_Form(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);
    // The global Language is only copied here and changes only in Ok_ButtonClick, so toggling and
    // then cancelling leaves it as it was.
    Pending_Language = Language;

    // Each colour shape opens the colour chooser on mouse-up through its own handler, which passes
    // that shape to Choose_Color.
    connect(Pozitive_, &TShape::Mouse_Up, this, &TColor_Form::Pozitive_MouseUp);
    connect(Negative_, &TShape::Mouse_Up, this, &TColor_Form::Negative_MouseUp);
    connect(Warning_, &TShape::Mouse_Up, this, &TColor_Form::Warning_MouseUp);
    connect(No__, &TShape::Mouse_Up, this, &TColor_Form::No__MouseUp);
    connect(Calibr_, &TShape::Mouse_Up, this, &TColor_Form::Calibr_MouseUp);
    connect(Fam_, &TShape::Mouse_Up, this, &TColor_Form::Fam_MouseUp);
    connect(Hex_, &TShape::Mouse_Up, this, &TColor_Form::Hex_MouseUp);
    connect(Button_Font_Result, &QPushButton::clicked, this, &TColor_Form::Button_Font_ResultClick);
    connect(Button_Font_Application, &QPushButton::clicked, this, &TColor_Form::Button_Font_ApplicationClick);
    connect(Change_Lang, &QPushButton::clicked, this, &TColor_Form::Change_LangClick);
    connect(Ok_Button, &QPushButton::clicked, this, &TColor_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TColor_Form::Cancel_ButtonClick);
    // The activation work runs once, as the dialog first shows: a chooser or
    // message box closing over it must not reload what is being edited.
    new Once_Events(this, [this] { FormActivate(); }, {});
}

void TColor_Form::FormActivate()
{
    // Starts from the main window's font, which holds the application font given to it by an
    // earlier Ok.
    setFont(Main_Form->font());
    const auto shapes = Shapes();
    // Shape i takes Result_Colors[i], and Ok_ButtonClick reads the colours back by the same index,
    // so each shape returns its colour to the slot it came from.
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i]->Set_Brush_Color(Result_Colors[i]);
    // Working copies: the main window's lists change only in Ok_ButtonClick.
    Font_Result_Text = Main_Form->Font_Result;
    Font_Application_Text = Main_Form->Font_Application;
    show_font(Button_Font_Result, read_font_description(Font_Result_Text));
    show_font(Button_Font_Application, read_font_description(Font_Application_Text));
    Set_Captions();
}

void TColor_Form::Choose_Color(TShape* shape)
{
    // The chooser opens at the last colour picked for any shape; when it yields no colour, the
    // shape keeps its colour.
    if (const auto chosen = Color_Dialog(last_chosen_)) {
        last_chosen_ = *chosen;
        shape->Set_Brush_Color(to_tcolor(*chosen));
    }
}

// Each chooser starts from the stored font, not from an earlier choice.
void TColor_Form::Button_Font_ResultClick()
{
    // True shows the colour button because result text carries a colour. Pending_Language is used
    // so the chooser speaks the language currently shown in this dialog.
    TFont_Chooser chooser(this, read_font_description(Main_Form->Font_Result), true, Pending_Language != 0);
    if (Show_Modal(chooser) != QDialog::Accepted)
        return;
    const Font_Description chosen = chooser.Chosen();
    // Stored as the four settings lines, where a bold italic choice becomes "fsNormal" even though
    // the button still shows it as chosen.
    Font_Result_Text = font_description_lines(chosen);
    show_font(Button_Font_Result, chosen);
}

// The application font keeps its stored colour; Ok gives the main window
// this dialog's own font.
void TColor_Form::Button_Font_ApplicationClick()
{
    // False hides the colour button, so the stored colour passes through Chosen unchanged.
    TFont_Chooser chooser(this, read_font_description(Main_Form->Font_Application), false, Pending_Language != 0);
    if (Show_Modal(chooser) != QDialog::Accepted)
        return;
    const Font_Description chosen = chooser.Chosen();
    Font_Application_Text = font_description_lines(chosen);
    show_font(Button_Font_Application, chosen);
    // The dialog itself previews the application font; Ok_ButtonClick later hands this font() on
    // to the main window and its grid.
    setFont(to_qfont(chosen));
}

void TColor_Form::Change_LangClick()
{
    // Toggles between 0 (Russian) and 1 (English); Set_Captions treats any nonzero value as
    // English.
    Pending_Language = Pending_Language == 0 ? 1 : 0;
    Set_Captions();
}

void TColor_Form::Set_Captions()
{
    // Runs at activation and after every toggle, so the captions always follow Pending_Language
    // rather than the stored Language.
    const bool english = Pending_Language != 0;
    struct Caption {
        QLabel* label;
        const char* russian;
        const char* english;
    };
    const Caption labels[] = {
        {Label9, "Положительный результат", "Positive result"},
        {Label10, "Отрицательный результат", "Negative result"},
        {Label11, "Сомнительный результат", "Questionable result"},
        {Label12, "Недостоверный результат", "Test failed"},
        {Label13, "Фоновые пробирки", "Background tubes"},
        {Label14, "Специфика", "SR"},
        {Label15, "ВК", "IC"},
        {Label1, "Шрифт результатов", "Result font"},
        {Label2, "Шрифт приложения", "Application font"},
        {Label3, "(После смены шрифта рекомендуется перезагрузить приложение...)",
         "(After change the font is recommended reboot application...)"},
    };
    for (const Caption& c : labels) {
        c.label->setText(QString::fromUtf8(english ? c.english : c.russian));
        // Resizes each label to fit the longer or shorter text of the new language.
        c.label->adjustSize();
    }
    setWindowTitle(english ? "Result format" : "Оформление результатов");
    PageControl1->setTabText(0, english ? "Color" : "Цветовое оформление результатов");
    PageControl1->setTabText(1, english ? "Fonts" : "Шрифты");
    Cancel_Button->setText(english ? "Cancel" : "Отмена");
    Ok_Button->setText("Ok");
    Change_Lang->setText(english ? "Change Language" : "Сменить язык");
    Eng_->setVisible(english);
}

void TColor_Form::Ok_ButtonClick()
{
    Language = Pending_Language;
    const auto shapes = Shapes();
    for (size_t i = 0; i < shapes.size(); ++i)
        Result_Colors[i] = shapes[i]->Brush_Color();
    Main_Form->Font_Application = Font_Application_Text;
    Main_Form->Font_Result = Font_Result_Text;
    // font() is either the application font chosen here or the main window's font loaded at
    // activation.
    Main_Form->setFont(font());
    Main_Form->GRID->setFont(font());
    accept();
}

void TColor_Form::Cancel_ButtonClick()
{
    reject();
}
