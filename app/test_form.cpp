/*
 * The tests dialog. It edits working copies of the main window's test names, limit lines and
 * channel words, and writes them back only when Ok passes the limit-order check. The constructor
 * copies and repairs the lists, and Connect_Events wires the widgets. List_TestClick sets
 * Cur_Test, and Limit_Line derives from it, and from the chosen channel, which entries of Lim the
 * two limit fields stand for. Edits reach Lim and Test_Types_Edit when a field is left or the role
 * box closes. The Opened_ copies stay as loaded, for Default_Button. Cancel drops every edit; Ok
 * copies names, limits, default limits and words to the main window and the Channel_Types global.
 */
#include "app/test_form.h"

#include "app/channel_word.h"
#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/test_catalogue.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/storable_text_validator.h"
#include "platform/widgets/tcolor.h"
#include "platform/widgets/up_down.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {

// Keys and leaving of the five limit fields.
class Limit_Edit_Events : public QObject {
public:
    // Parenting the filter to the dialog makes the dialog delete it.
    explicit Limit_Edit_Events(TTest_Form* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter is installed only on line edits, so the cast holds.
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusOut) {
            form_->Lim_FamLowExit(edit);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Returning true swallows the key; Enter is always swallowed because
            // Lim_FamLowKeyPress returns false for it.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return !form_->Lim_FamLowKeyPress(edit, u'\r');
            const QString text = key->text();
            // Only single printable characters are filtered; Backspace, arrows and similar keys
            // pass through to the edit.
            if (text.size() == 1 && text[0].isPrint())
                return !form_->Lim_FamLowKeyPress(edit, text[0]);
        }
        return false;
    }

private:
    TTest_Form* form_;
};

void set_base_colour(QLineEdit* edit, const QColor& colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
    edit->update();
}

void draw_item_text(QPainter& painter, const QRect& rect, const QString& text, bool selected, const QPalette& palette)
{
    // Unselected items are drawn black on clInfoBk, selected ones in the palette's highlight
    // colours.
    painter.fillRect(rect, selected ? palette.color(QPalette::Highlight) : to_qcolor(clInfoBk));
    painter.setPen(selected ? palette.color(QPalette::HighlightedText) : QColor(Qt::black));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace

// Without Main_Form the Opened_ lists stay empty and the dialog starts with no tests.
TTest_Form::TTest_Form(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);

    if (Main_Form) {
        Opened_Test = Main_Form->Test;
        Opened_Lim = Main_Form->Lim;
        Opened_Words = Channel_Types;
    }
    // Edits go to these working copies; the Opened_ lists stay as loaded so Default_ButtonClick
    // can restore from them.
    Lim = Opened_Lim;
    Test_Types_Edit = Opened_Words;
    // A damaged settings file may leave the lists uneven; Ok writes them back repaired.
    make_parallel(Opened_Test.size(), Lim, Test_Types_Edit);
    // Missing default lines read as zero limits.
    const Default_Limits defaults = default_limits(Main_Form ? Main_Form->Lim_Def : QStringList());
    Lim_FamLowDef->setText(defaults.low);
    Lim_FamUpDef->setText(defaults.high);
    Lim_HexDef->setText(defaults.internal_control_low);

    List_Test->addItems(Opened_Test);
    // currentRowChanged is not connected until Connect_Events, so Cur_Test is read here by hand.
    List_Test->setCurrentRow(Opened_Test.isEmpty() ? -1 : 0);
    Cur_Test = List_Test->currentRow();
    if (Cur_Test >= 0)
        Test_reference->setText(Opened_Test.first());
    // The button is enabled only with more than one test, so the button cannot remove the last
    // one.
    Delete_Button->setEnabled(List_Test->count() > 1);

    // The combo's item index is used as the role number elsewhere, so these three items must stay
    // in role order; the blocker keeps the refill from firing its signals.
    if (Language == 0) {
        Label2->setText("- ВК");
        Label2->adjustSize();
        const QSignalBlocker quiet(Box_ChannelType);
        Box_ChannelType->clear();
        Box_ChannelType->addItems({"Специфика", "ВК", "не использ."});
        Box_ChannelType->setCurrentIndex(0);
        Box_Channel->setToolTip("Выбор канала");
        Box_ChannelType->setToolTip("Тип выбранного канала");
    }
    Connect_Events();
}

TTest_Form::~TTest_Form()
{
    // The controls outlive this class while the dialog is taken down.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    // Without this, a focus-out during teardown would still reach Lim_FamLowExit through the
    // filter.
    for (QLineEdit* edit : {Lim_FamLow, Lim_FamUp, Lim_FamLowDef, Lim_FamUpDef, Lim_HexDef})
        edit->removeEventFilter(Limit_Events);
}

void TTest_Form::Connect_Events()
{
    // Both run when first shown: a window manager may never activate the dialog.
    new Once_Events(this, [this] {
        List_TestClick();
        FormActivate();
    }, nullptr);
    // Every change of row reloads the limit fields and role pictures for the new test.
    connect(List_Test, &QListWidget::currentRowChanged, this, [this] { List_TestClick(); });

    Box_Channel->On_Close_Up = [this] { Box_ChannelCloseUp(); };
    Box_Channel->On_Draw_Item = [this](QPainter& p, const QRect& r, int i, bool s) { Box_ChannelDrawItem(p, r, i, s); };
    Box_ChannelType->On_Drop_Down = [this] { Box_ChannelTypeDropDown(); };
    Box_ChannelType->On_Close_Up = [this] { Box_ChannelTypeCloseUp(); };
    Box_ChannelType->On_Draw_Item = [this](QPainter& p, const QRect& r, int i, bool s) {
        Box_ChannelTypeDrawItem(p, r, i, s);
    };

    // One filter serves all five fields and tells them apart by the watched object.
    Limit_Events = new Limit_Edit_Events(this);
    for (QLineEdit* edit : {Lim_FamLow, Lim_FamUp, Lim_FamLowDef, Lim_FamUpDef, Lim_HexDef})
        edit->installEventFilter(Limit_Events);
    for (QLineEdit* edit : {Lim_FamLow, Lim_FamUp})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { Lim_FamLowChange(edit); });
    // The first argument is the field's tag: 1 for low, 2 for high.
    UpDown_LimFamLow->On_Click = [this](bool up) { UpDown_LimFamLowClick(1, up); };
    UpDown_LimFamUp->On_Click = [this](bool up) { UpDown_LimFamLowClick(2, up); };

    Edit_Test->setValidator(new Storable_Text_Validator(Edit_Test));
    // Enter in the name field adds the test, just as the Add button does.
    connect(Edit_Test, &QLineEdit::returnPressed, this, &TTest_Form::Add_ButtonClick);
    connect(Add_Button, &QPushButton::clicked, this, &TTest_Form::Add_ButtonClick);
    connect(Delete_Button, &QPushButton::clicked, this, &TTest_Form::Delete_ButtonClick);
    connect(Default_Button, &QPushButton::clicked, this, &TTest_Form::Default_ButtonClick);
    connect(View_DefaultLim, &QCheckBox::toggled, this, &TTest_Form::View_DefaultLimClick);
    connect(Change_DefValue, &QCheckBox::toggled, this, &TTest_Form::Change_DefValueClick);
    connect(Ok_Button, &QPushButton::clicked, this, &TTest_Form::Ok_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TTest_Form::Cancel_ButtonClick);
}

void TTest_Form::FormActivate()
{
    if (Main_Form)
        setFont(Main_Form->font());
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Test, List_Test}) {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
    }
    // Any nonzero Language counts as English.
    const bool english = Language != 0;
    setWindowTitle(english ? "Tests list" : "Список тестов");
    Label1->setText(english ? "Test:" : "Тест:");
    Add_Button->setText(english ? "Add" : "Добавить");
    Delete_Button->setText(english ? "Delete" : "Удалить");
    Border_Value->setTitle(english ? "Threshold values" : "Пороговые значения");
    Default_Button->setText(english ? "Restore initial values" : "Восстановить начальные значения");
    View_DefaultLim->setText(english ? "  Show default values" : "  Показать значения по умолчанию");
    Change_DefValue->setText(english ? "  Change default values" : "  Изменить значения по умолчанию");
    Cancel_Button->setText(english ? "Cancel" : "Отмена");
    Ok_Button->setText("Ok");
    Label1->adjustSize();
}

int TTest_Form::Selected_Word() const
{
    // value() gives an empty text past the end, which read_channel_word turns into the usual word.
    return Cur_Test >= 0 ? read_channel_word(Test_Types_Edit.value(Cur_Test)) : Word_Fam_Specific;
}

// The line of the dialog's limits that a limit field (Tag 1 low, 2 high) of
// the chosen channel stands for, or -1 when no test is selected.
int TTest_Form::Limit_Line(int tag) const
{
    if (Cur_Test < 0 || Box_Channel->currentIndex() < 0)
        return -1;
    // For test 2, channel 1, high limit (tag 2): 8 × 2 + 2 × 1 + 2 − 1 = 19.
    const int line = Limits_Per_Test * Cur_Test + 2 * Box_Channel->currentIndex() + tag - 1;
    // A line past the end of Lim counts as no selection, so callers never index beyond the list.
    return line < Lim.size() ? line : -1;
}

void TTest_Form::List_TestClick()
{
    Cur_Test = List_Test->currentRow();
    Test_reference->setText(Cur_Test >= 0 ? List_Test->item(Cur_Test)->text() : QString());
    Show_Channel_Limits();
    Draw_Channel_Roles();
}

void TTest_Form::Box_ChannelCloseUp()
{
    Show_Channel_Limits();
}

// The chosen channel's limits and role: shown for the selected test, nothing
// without one.
void TTest_Form::Show_Channel_Limits()
{
    const int low = Limit_Line(1), high = Limit_Line(2);
    Lim_FamLow->setText(low >= 0 ? Lim[low] : QString());
    Lim_FamUp->setText(high >= 0 ? Lim[high] : QString());
    const int role = Cur_Test >= 0 ? int(channel_role(Selected_Word(), Box_Channel->currentIndex())) : -1;
    // Role 3 is not one of the three choices: the list shows none.
    Box_ChannelType->setCurrentIndex(role >= 0 && role < Box_ChannelType->count() ? role : -1);
    Show_Limit_Fields();
    // Both fields are recoloured against their defaults for the newly shown values.
    Lim_FamLowChange(Lim_FamLow);
    Lim_FamLowChange(Lim_FamUp);
    Edit_Test->setFocus();
}

void TTest_Form::Box_ChannelTypeDropDown()
{
    // Remembers the role before the list opens, so a refused choice can be put back.
    Prev_Channel_Type = Box_ChannelType->currentIndex();
}

void TTest_Form::Box_ChannelTypeCloseUp()
{
    const int role = Box_ChannelType->currentIndex();
    const int channel = Box_Channel->currentIndex();
    // With no test, role or channel there is nothing to change, so the old choice is restored.
    if (Cur_Test < 0 || role < 0 || channel < 0) {
        Box_ChannelType->setCurrentIndex(Prev_Channel_Type);
        return;
    }
    const int word = Selected_Word();
    // Re-choosing internal control for a channel that already has it skips the check; only a
    // second internal control is refused.
    if (role == int(Channel_Role::Internal_Control) && Prev_Channel_Type != role
        && has_other_internal_control(word, channel)) {
        Box_ChannelType->setCurrentIndex(Prev_Channel_Type);
        Application_MessageBox("Внимание! Разрешён ввод только одного ВК!", "Внимание!", MB_OK | MB_ICONWARNING);
        Edit_Test->setFocus();
        return;
    }
    Test_Types_Edit[Cur_Test] = channel_word_hex(with_role(word, channel, role));
    Draw_Channel_Roles();
    // Defaults are loaded only on a real change of role: Specific takes the low and high defaults,
    // and internal control takes the internal-control low default. Not used keeps the texts.
    if (role != Prev_Channel_Type) {
        if (role == int(Channel_Role::Specific)) {
            Lim_FamLow->setText(Lim_FamLowDef->text());
            Lim_FamUp->setText(Lim_FamUpDef->text());
        } else if (role == int(Channel_Role::Internal_Control)) {
            Lim_FamLow->setText(Lim_HexDef->text());
        }
        Prev_Channel_Type = role;
    }
    Show_Limit_Fields();
    // Both fields are normalised and stored into Lim even when hidden, so Lim keeps the texts they
    // show.
    Lim_FamLowExit(Lim_FamLow);
    Lim_FamLowExit(Lim_FamUp);
    Edit_Test->setFocus();
}

void TTest_Form::Show_Limit_Fields()
{
    const int role = Box_ChannelType->currentIndex();
    // The low field shows for Specific and internal control, the high field only for Specific;
    // with no role chosen, both hide.
    const bool low = role == int(Channel_Role::Specific) || role == int(Channel_Role::Internal_Control);
    const bool high = role == int(Channel_Role::Specific);
    for (QWidget* w : std::initializer_list<QWidget*>{Lim_FamLow, UpDown_LimFamLow, Label_low})
        w->setVisible(low);
    for (QWidget* w : std::initializer_list<QWidget*>{Lim_FamUp, UpDown_LimFamUp, Label_hi})
        w->setVisible(high);
    const bool defaults = View_DefaultLim->isChecked();
    const bool internal_control = role == int(Channel_Role::Internal_Control);
    // Lim_HexDef takes Lim_FamLowDef's place, and the two are never visible together.
    Lim_FamLowDef->setVisible(defaults && low && !internal_control);
    Lim_FamUpDef->setVisible(defaults && high);
    Lim_HexDef->move(Lim_FamLowDef->pos());
    Lim_HexDef->setVisible(defaults && internal_control);
}

void TTest_Form::Draw_Channel_Roles()
{
    QPixmap strip(Image_type->size());
    strip.fill(Qt::transparent);  // cleared to the window behind it
    if (Cur_Test >= 0) {
        QPainter painter(&strip);
        const int word = Selected_Word();
        const QLabel* pictures[] = {Image_1, Image_2, Image_3, Image_4};
        for (int k = 0; k < Channel_Count; ++k) {
            const Channel_Role role = channel_role(word, k);
            if (role == Channel_Role::Not_Used)
                continue;
            // Pictures step 16 pixels per channel. An internal control gets a marker 8 pixels
            // further right, so channel 2 draws at x 32 with its marker at x 40.
            painter.drawPixmap(16 * k, 2, pictures[k]->pixmap());
            if (role == Channel_Role::Internal_Control)
                painter.drawPixmap(16 * k + 8, 0, image_IC->pixmap());
        }
    }
    Image_type->setPixmap(strip);
}

bool TTest_Form::Lim_FamLowKeyPress(QLineEdit* edit, QChar key)
{
    // Enter moves focus to Ok and stores the field; the false result makes the filter swallow the
    // key.
    if (key == u'\r') {
        Ok_Button->setFocus();
        Lim_FamLowExit(edit);
        return false;
    }
    return is_limit_character(key, edit->text());
}

void TTest_Form::Lim_FamLowExit(QLineEdit* edit)
{
    // A field without a Tag property reads as 0. Such a field is only normalised and never stored
    // into Lim.
    const int tag = edit->property("Tag").toInt();
    const int line = Limit_Line(tag);
    if (tag != 0 && line < 0)
        return;  // no test selected: nothing is shown or stored
    // Normalises the text, so a blank or non-numeric text becomes a zero limit with two decimals.
    edit->setText(limit_text(limit_value(edit->text())));
    if (tag != 0)
        Lim[line] = edit->text();
}

void TTest_Form::Lim_FamLowChange(QLineEdit* edit)
{
    // The high field compares with the high default. The low field compares with the
    // internal-control default while the role is internal control, and with the low default
    // otherwise.
    const QLineEdit* reference = edit == Lim_FamUp ? Lim_FamUpDef
                               : Box_ChannelType->currentIndex() == int(Channel_Role::Internal_Control) ? Lim_HexDef
                                                                                                      : Lim_FamLowDef;
    // Compared as numbers, so "1.5" and "1.50" match; a different value turns the field's
    // background red.
    const bool as_default = limit_value(edit->text()) == limit_value(reference->text());
    set_base_colour(edit, as_default ? palette().color(QPalette::Base) : QColor(Qt::red));
}

void TTest_Form::UpDown_LimFamLowClick(int tag, bool up)
{
    QLineEdit* edit = tag == 1 ? Lim_FamLow : Lim_FamUp;
    if (Limit_Line(tag) < 0)
        return;
    // Steps by 0.01 and never goes below zero, so pressing down at zero leaves it at zero.
    const double value = std::max(0.0, limit_value(edit->text()) + (up ? 0.01 : -0.01));
    edit->setText(limit_text(value));
    Lim_FamLowExit(edit);
}

void TTest_Form::Add_ButtonClick()
{
    const QString name = test_name_from_typed(Edit_Test->text());
    if (!name.isEmpty()) {
        // Blocked so List_TestClick runs only once, after Lim and the words hold the new test's
        // lines.
        const QSignalBlocker quiet(List_Test);
        List_Test->addItem(name);
        List_Test->setCurrentRow(List_Test->count() - 1);
        // A new test takes the defaults the fields show now, even if they have been edited but not
        // yet saved.
        const Default_Limits defaults{Lim_FamLowDef->text(), Lim_FamUpDef->text(), Lim_HexDef->text()};
        Lim += new_test_limits(defaults);
        Test_Types_Edit << "A4";
    }
    // Runs even when the typed name was empty, refreshing the fields for the current row.
    List_TestClick();
    Edit_Test->clear();
    Edit_Test->setFocus();
    Delete_Button->setEnabled(List_Test->count() > 1);
}

void TTest_Form::Delete_ButtonClick()
{
    const int i = List_Test->currentRow();
    if (i >= 0) {
        const QSignalBlocker quiet(List_Test);
        delete List_Test->takeItem(i);
        Lim.remove(qsizetype(i) * Limits_Per_Test, std::min<qsizetype>(Limits_Per_Test, Lim.size() - qsizetype(i) * Limits_Per_Test));
        if (i < Test_Types_Edit.size())
            Test_Types_Edit.removeAt(i);
        // Selects the row that moved into place, or the new last row; -1 when the list is empty.
        List_Test->setCurrentRow(std::min(i, List_Test->count() - 1));
    }
    Box_Channel->setCurrentIndex(0);
    List_TestClick();
    Delete_Button->setEnabled(List_Test->count() > 1);
}

void TTest_Form::Default_ButtonClick()
{
    // The test is looked up by its shown name in the lists as opened, so a test added in this
    // session is not found and nothing changes.
    const int i = test_index(Opened_Test, Test_reference->text());
    if (Cur_Test >= 0 && i >= 0) {
        for (int j = 0; j < Limits_Per_Test; ++j)
            Lim[Limits_Per_Test * Cur_Test + j] = test_limit_text(Opened_Lim, i, j);
        Test_Types_Edit[Cur_Test] = channel_word_text(Opened_Words, i);
        Show_Channel_Limits();
        Draw_Channel_Roles();
    }
    Edit_Test->setFocus();
}

void TTest_Form::View_DefaultLimClick()
{
    const bool shown = View_DefaultLim->isChecked();
    for (QLineEdit* e : {Lim_FamLowDef, Lim_FamUpDef, Lim_HexDef})
        e->setVisible(shown);
    Show_Limit_Fields();
    Change_DefValue->setEnabled(shown);
    Edit_Test->setFocus();
}

void TTest_Form::Change_DefValueClick()
{
    if (Change_DefValue->isChecked()) {
        const int answer = Show_In_Language(
            {"Изменение значений 'по умолчанию' может привести к непредсказуемым результатам!\r\n"
             "Продолжить процедуру изменения?",
             "Внимание", MB_YESNO | MB_ICONWARNING},
            {"Changing default  values can lead to unpredictable results! Continue changing?", Dlg_Type::Warning,
             mbYes | mbNo});
        if (answer == IDNO) {
            Change_DefValue->setChecked(false);  // runs this handler again
            return;
        }
    }
    // The default fields become editable only after the warning is accepted.
    for (QLineEdit* e : {Lim_FamLowDef, Lim_FamUpDef, Lim_HexDef})
        e->setEnabled(Change_DefValue->isChecked());
    Edit_Test->setFocus();
}

// A limit field being edited is stored before the catalogue is checked.
void TTest_Form::Leave_Focused_Limit_Edit()
{
    for (QLineEdit* edit : {Lim_FamLow, Lim_FamUp, Lim_FamLowDef, Lim_FamUpDef, Lim_HexDef})
        if (focusWidget() == edit)
            Lim_FamLowExit(edit);
    Edit_Test->setFocus();
}

void TTest_Form::Ok_ButtonClick()
{
    // Stores the text still being typed, so the check below sees it.
    Leave_Focused_Limit_Edit();
    QStringList names;
    for (int i = 0; i < List_Test->count(); ++i)
        names << List_Test->item(i)->text();
    // On failure the dialog stays open and nothing is written back.
    const QString bad = badly_ordered_tests(names, Lim, Test_Types_Edit);
    if (!bad.isEmpty()) {
        Show_In_Language({"Ошибка в задании границ в тестах: " + bad, "Внимание", MB_OK | MB_ICONERROR},
                         {"Incorrect threshold settings: " + bad, Dlg_Type::Error, mbOK});
        return;
    }
    if (Main_Form) {
        Main_Form->Test = names;
        Main_Form->Lim = Lim;
        // Only the first three default lines are replaced; any further lines are kept.
        Main_Form->Lim_Def = with_default_limits(
            Main_Form->Lim_Def, {Lim_FamLowDef->text(), Lim_FamUpDef->text(), Lim_HexDef->text()});
    }
    // The global word list is written even without Main_Form.
    Channel_Types = Test_Types_Edit;
    accept();
}

void TTest_Form::Cancel_ButtonClick()
{
    reject();
}

void TTest_Form::Box_ChannelDrawItem(QPainter& painter, const QRect& rect, int index, bool selected)
{
    draw_item_text(painter, rect, Box_Channel->itemText(index), selected, palette());
    const QPixmap icon = channel_picture(index, true);
    // The channel icon sits 5 pixels from the left edge, centred vertically in the item.
    painter.drawPixmap(rect.left() + 5, rect.top() + (rect.height() - icon.height()) / 2, icon);
}

void TTest_Form::Box_ChannelTypeDrawItem(QPainter& painter, const QRect& rect, int index, bool selected)
{
    QString text = Box_ChannelType->itemText(index);
    // The closed box's face is too narrow for the long names.
    if (rect.width() < Box_ChannelType->width() - 6) {
        const bool english = Language != 0;
        if (index == 0)
            text = english ? "SR" : "C";
        else if (index == 1)
            text = english ? "IC" : "ВК";
    }
    draw_item_text(painter, rect, text, selected, palette());
}
