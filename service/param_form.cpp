/*
 * Edits the device parameters in a dialog. The constructor loads the settings into the fields and
 * their arrows, and Ok_ButtonClick reads them back into the same settings before closing. Key
 * presses reach OffsetKeyPress or Coef_famKeyPress through the event filter, and the handler's
 * answer decides whether the key reaches the field. Leaving a gain field formats it again through
 * Coef_famExit. Each integer field follows its arrows through OffsetChange, while the gain fields
 * have their own arrow clicks and a validator. The free functions hold the dialog's arithmetic:
 * arrow positions, gain text and the 0.001 step.
 */
#include "service/param_form.h"

#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/test_catalogue.h"
#include "platform/text/c_scan.h"
#include "platform/text/decimal_separator.h"
#include "platform/widgets/form_events.h"
#include "platform/threads/steady_sleep.h"
#include "platform/text/text_to_int.h"
#include "platform/widgets/up_down.h"

#include <QKeyEvent>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// Refuses typed or pasted text that no gain could be made of.
class Gain_Text_Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Never answers Intermediate, so an edit that would leave the text unstorable is refused
    // outright and the field keeps its previous text.
    State validate(QString& input, int&) const override
    {
        return is_storable_gain_text(input) ? Acceptable : Invalid;
    }
};

// A whole number read with "%d"; the setting keeps its value when there is none.
void read_whole_number(const QLineEdit* field, int32_t& setting)
{
    scan_int(field->text(), setting);
}

} // namespace

int up_down_position(double value, int min, int max)
{
    if (std::isnan(value))
        return min;
    return int(std::clamp(std::trunc(value), double(min), double(max)));
}

int typed_position(const QString& text, int position, int min, int max)
{
    // A text that is not a whole number, or that lies outside min..max, keeps the current
    // position: "1500" with a range of 0 to 1000 leaves it where it was.
    const std::optional<int32_t> typed = text_to_int(text);
    return typed && *typed >= min && *typed <= max ? *typed : position;
}

QString gain_text(double value)
{
    return FloatToStrF(value, 5, 3);
}

double gain_value(const QString& text)
{
    return text_to_float(text).value_or(0.0);
}

QString stepped_gain(const QString& text, bool up)
{
    // A text that is not a number counts as 0, so an arrow click on it gives 0.001 or 0. From
    // 0.0005, a step down would reach -0.0005 and stops at 0.
    return gain_text(std::max(0.0, gain_value(text) + (up ? 0.001 : -0.001)));
}

bool is_storable_gain_text(const QString& text)
{
    // Empty text is storable: it has no characters to reject, and its value counts as 0. With '.'
    // as separator, "1.2.3" fails on its two separators and "1-2" on a minus that is not in front.
    const QChar separator = system_decimal_separator();
    int separators = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == separator)
            ++separators;
        else if (!(c >= u'0' && c <= u'9') && !(c == u'-' && i == 0))
            return false;
    }
    // The bound keeps the float conversion at Ok within a float's range.
    return separators <= 1 && std::fabs(gain_value(text)) <= std::numeric_limits<float>::max();
}

TParam_Form::TParam_Form(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);

    // Out-of-range settings show at the range's end.
    UpDown_Offset->Set_Position(up_down_position(::Offset, 0, 1000));
    UpDown_Fon_fam->Set_Position(up_down_position(::Fon_fam, 0, 1000));
    UpDown_Fon_hex->Set_Position(up_down_position(::Fon_hex, 0, 1000));
    UpDown_Err_fon->Set_Position(up_down_position(::Err_fon, 0, 100));
    UpDown_Offset_Fam->Set_Position(up_down_position(::Offset_Fam, 0, 1000));
    UpDown_Offset_Hex->Set_Position(up_down_position(::Offset_Hex, 0, 1000));
    Coef_fam->setText(gain_text(::Coef_fam));
    Coef_hex->setText(gain_text(::Coef_hex));
    // Only a stored 1 checks a box; Ok writes back 1 or 0.
    enable_multiplex->setChecked(Enable_Multiplex == 1);
    disable_BK->setChecked(Disable_BK == 1);

    // The connections come after the positions are set above, so loading the settings does not run
    // OffsetChange.
    for (QLineEdit* field : {Offset, Offset_Fam, Offset_Hex, Fon_fam, Fon_hex, Err_fon}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, field] { OffsetChange(field); });
    }
    for (QLineEdit* gain : {Coef_fam, Coef_hex}) {
        gain->installEventFilter(this);
        // The validator is parented to its field and goes with it.
        gain->setValidator(new Gain_Text_Validator(gain));
    }
    UpDown_Coef_fam->On_Click = [this](bool up) { UpDown_Coef_famClick(up); };
    UpDown_Coef_hex->On_Click = [this](bool up) { UpDown_Coef_hexClick(up); };
    connect(Ok_Button, &QPushButton::clicked, this, &TParam_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QToolButton::clicked, this, &TParam_Form::SpeedButton1Click);
    // FormActivate, which puts in the captions of the chosen language, runs through Once_Events.
    new Once_Events(this, [this] { FormActivate(); }, {});
}

void TParam_Form::FormActivate()
{
    if (Main_Form)
        setFont(Main_Form->font());
    const bool english = Language != 0;
    const auto caption = [english](const char* russian, const char* other) {
        return english ? QString(other) : QString(russian);
    };
    setWindowTitle(caption("Параметры прибора", "Device parameters"));
    Label1->setText(caption("Смещение первой пробирки", "First tube offset"));
    Label2->setText(caption("Усиление канала  FAM", "FAM channel multiply factor"));
    Label6->setText(caption("Смещение канала  FAM", "FAM channel offset"));
    Label3->setText(caption("Усиление канала  HEX", "HEX channel multiply factor"));
    Label7->setText(caption("Смещение канала  HEX", "HEX channel offset"));
    Label4->setText(caption("Фоновое значение канала  FAM", "FAM channel 'low signal' value"));
    Label5->setText(caption("Фоновое значение канала  HEX", "HEX channel 'low signal' value"));
    Label8->setText(caption("Погрешность в показаниях фоновых пробирок", "Background tubes inaccuracy values"));
    // Each label is resized after its new text so the longer captions fit.
    for (QLabel* label : {Label1, Label2, Label6, Label3, Label7, Label4, Label5, Label8})
        label->adjustSize();
    enable_multiplex->setText(caption("    Использование коммутатора К-232", "    Use the commutator K-232"));
    disable_BK->setText(caption("    Отключение из рассмотрения ВК", "    Off IC channel"));
    Cancel_Button->setText(caption("Отмена", "Cancel"));
    Ok_Button->setText("Ok");
}

void TParam_Form::FormPaint()
{
    Ok_Button->setFocus();
}

void TParam_Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window's own paints come with the window system's expose events;
    // a repaint of a field inside it is none of them.
    if (!Window_Watched && windowHandle()) {
        windowHandle()->installEventFilter(this);
        Window_Watched = true;
    }
}

bool TParam_Form::eventFilter(QObject* watched, QEvent* event)
{
    // Expose events of the window lead to FormPaint, which puts the focus on Ok. Returning false
    // lets the events go on.
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed())
            FormPaint();
        return false;
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return false;
    const bool gain = field == Coef_fam || field == Coef_hex;
    if (event->type() == QEvent::FocusOut && gain) {
        Coef_famExit(field);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QChar typed;
        if (key->key() == Qt::Key_Backspace)
            typed = u'\b';
        else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            typed = u'\r';
        else if (key->text().size() == 1 && key->text()[0].isPrint())
            typed = key->text()[0];
        else
            return false;  // moves, Delete, shortcuts and Escape keep their usual work
        // A key the handler refuses is swallowed by returning true. Enter is swallowed in both
        // kinds of field, because neither handler accepts '\r'.
        return !(gain ? Coef_famKeyPress(field, typed) : OffsetKeyPress(field, typed));
    }
    return false;
}

bool TParam_Form::OffsetKeyPress(QLineEdit*, QChar key)
{
    // Every other character is refused, Enter and space included.
    return key == u'\b' || (key >= u'0' && key <= u'9');
}

bool TParam_Form::Coef_famKeyPress(QLineEdit* sender, QChar key)
{
    if (key == u'\r') {
        Ok_Button->setFocus();
        return false;
    }
    // Whether a character other than Backspace fits is decided by is_limit_character with the
    // field's current text.
    return key == u'\b' || is_limit_character(key, sender->text());
}

// Only the six integer fields have arrows. Gain fields and any other field give nullptr, which
// OffsetChange ignores.
TUpDown* TParam_Form::Arrows_Of(const QLineEdit* edit) const
{
    const std::pair<const QLineEdit*, TUpDown*> pairs[] = {
        {Offset, UpDown_Offset},   {Offset_Fam, UpDown_Offset_Fam}, {Offset_Hex, UpDown_Offset_Hex},
        {Fon_fam, UpDown_Fon_fam}, {Fon_hex, UpDown_Fon_hex},       {Err_fon, UpDown_Err_fon},
    };
    for (const auto& [field, arrows] : pairs)
        if (field == edit)
            return arrows;
    return nullptr;
}

void TParam_Form::OffsetChange(QLineEdit* sender)
{
    TUpDown* arrows = Arrows_Of(sender);
    if (!arrows)
        return;
    // With arrows at 200 in a range of 0 to 1000, typing "1500" keeps 200 and rewrites the field
    // to "200". That rewrite comes back here; text and position now agree, nothing is set, and the
    // loop ends.
    const int position = typed_position(sender->text(), arrows->Position(), arrows->Min(), arrows->Max());
    // Writing the field changes it once more, to the text it then keeps.
    if (sender->text() != QString::number(position) || position != arrows->Position())
        arrows->Set_Position(position);
}

void TParam_Form::Coef_famExit(QLineEdit* sender)
{
    sender->setText(gain_text(gain_value(sender->text())));
}

void TParam_Form::UpDown_Coef_famClick(bool up)
{
    Coef_fam->setText(stepped_gain(Coef_fam->text(), up));
}

void TParam_Form::UpDown_Coef_hexClick(bool up)
{
    Coef_hex->setText(stepped_gain(Coef_hex->text(), up));
}

void TParam_Form::Ok_ButtonClick()
{
    // The focus moves off the fields before anything is read.
    Panel1->setFocus();
    // A gain field left by this click is normalised even where the window
    // system sends no focus change.
    Coef_famExit(Coef_fam);
    Coef_famExit(Coef_hex);

    // A field with no number leaves its setting unchanged. The gains below become 0 for text that
    // is not a number, and the validator kept typed gains within a float.
    read_whole_number(Offset, ::Offset);
    ::Coef_fam = float(gain_value(Coef_fam->text()));
    ::Coef_hex = float(gain_value(Coef_hex->text()));
    read_whole_number(Fon_fam, ::Fon_fam);
    read_whole_number(Fon_hex, ::Fon_hex);
    // These two settings are floats but take only a whole number. A field with no number leaves
    // them as they were.
    for (const auto& [field, setting] : {std::pair{Offset_Fam, &::Offset_Fam}, std::pair{Offset_Hex, &::Offset_Hex}}) {
        int32_t whole = 0;
        if (scan_int(field->text(), whole))
            *setting = float(whole);
    }
    read_whole_number(Err_fon, ::Err_fon);
    Enable_Multiplex = enable_multiplex->isChecked() ? 1 : 0;
    Disable_BK = disable_BK->isChecked() ? 1 : 0;
    accept();
}

void TParam_Form::SpeedButton1Click()
{
    Panel1->setFocus();
    sleep_steady(100ms);
    // Cancel writes no setting, so the fields' edits are dropped.
    reject();
}
