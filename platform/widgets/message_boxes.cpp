/*
 * Shows the program's message boxes and its file, folder, colour, print and modal dialogs. While a
 * Dialog_Script is active, it answers them from that script instead. Each call describes its box
 * as a Shown_Box; show_box builds a QMessageBox through Message_Box_Window and maps the clicked
 * button back to its answer through the button's answer property. Scripts stack: each new one
 * becomes active, and it restores the one before when it goes.
 */
#include "platform/widgets/message_boxes.h"

#include "platform/widgets/window_title.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace {

// This is the newest live Dialog_Script, or null when boxes are really shown.
Dialog_Script* active_script = nullptr;

// Captions of the application box's buttons in the language of its text: a
// Russian text keeps Russian captions in the English interface too.
Button_Label application_button(int answer, bool russian)
{
    switch (answer) {
    case IDCANCEL: return {answer, russian ? "Отмена" : "Cancel"};
    case IDYES: return {answer, russian ? "Да" : "Yes"};
    case IDNO: return {answer, russian ? "Нет" : "No"};
    case IDRETRY: return {answer, russian ? "Повтор" : "Retry"};
    // Any other answer becomes OK, so an unlisted answer still gives a button that closes the box.
    default: return {IDOK, "OK"};
    }
}

bool is_russian(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

std::vector<int> application_answers(int flags)
{
    // The low four bits choose the button set; any value not listed gives a single OK.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

Box_Icon application_icon(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return Box_Icon::Error;
    case MB_ICONQUESTION: return Box_Icon::Question;
    case MB_ICONWARNING: return Box_Icon::Warning;
    case MB_ICONINFORMATION: return Box_Icon::Information;
    default: return Box_Icon::None;
    }
}

// The n-th button (from 0) named by the default-button flags, or the first.
int application_default(int flags, const std::vector<Button_Label>& buttons)
{
    // The third-button flag is tested first. With three buttons and the second flag, index 1 is
    // used. With two buttons and the third flag, index 2 is out of range, so the first button's
    // answer is used; application_answers never gives an empty list.
    const size_t n = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    return n < buttons.size() ? buttons[n].answer : buttons.front().answer;
}

QStringList labels_of(const std::vector<Button_Label>& buttons)
{
    QStringList labels;
    for (const Button_Label& b : buttons)
        labels << b.label;
    return labels;
}

QString label_of(const std::vector<Button_Label>& buttons, int answer)
{
    for (const Button_Label& b : buttons)
        if (b.answer == answer)
            return b.label;
    return {};
}

int cautious_answer(const std::vector<Button_Label>& buttons)
{
    // This answer is used when a box gets none: Cancel if present, else No, else the first button,
    // and IDCANCEL when there are no buttons. For example, Yes/No gives IDNO.
    for (int preferred : {IDCANCEL, IDNO})
        for (const Button_Label& b : buttons)
            if (b.answer == preferred)
                return preferred;
    return buttons.empty() ? IDCANCEL : buttons.front().answer;
}

QMessageBox::Icon qt_icon(Box_Icon icon)
{
    switch (icon) {
    case Box_Icon::Error: return QMessageBox::Critical;
    case Box_Icon::Question: return QMessageBox::Question;
    case Box_Icon::Warning: return QMessageBox::Warning;
    case Box_Icon::Information: return QMessageBox::Information;
    case Box_Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// What a title bar holds beside its caption: the window's icon and its
// minimise, maximise and close buttons, with their margins.
constexpr int Title_Bar_Controls = 160;

// Room for the caption in the title bar, in the title bar's (bold) font.
int caption_room(const QString& caption)
{
    // The caption is measured in the application font for the QMdiSubWindowTitleBar class, made
    // bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // For example, a caption 200 pixels wide needs 360.
    return QFontMetrics(font).horizontalAdvance(caption) + Title_Bar_Controls;
}

int show_box(Box_Kind kind, const QString& caption, const QString& text, const std::vector<Button_Label>& buttons,
             Box_Icon icon, int default_answer)
{
    // A script sees the default by its label, not its answer.
    Shown_Box shown{kind, caption, text, labels_of(buttons), icon, label_of(buttons, default_answer)};
    if (active_script) {
        const auto answer = active_script->take(shown);
        // A scripted answer of another type, or no answer, falls back to the cautious answer.
        if (answer && std::holds_alternative<int>(*answer))
            return std::get<int>(*answer);
        return cautious_answer(buttons);
    }

    const auto box = Message_Box_Window(caption, text, icon, buttons, default_answer, QApplication::activeWindow());
    box->exec();
    // Without a clicked button the box gives the cautious answer.
    if (const QAbstractButton* clicked = box->clickedButton())
        return clicked->property("answer").toInt();
    return cautious_answer(buttons);
}

// A scripted path or colour answer; an answer of the wrong type counts as cancelled.
template <typename T>
std::optional<T> scripted(Shown_Box box, T cancelled)
{
    const auto answer = active_script->take(std::move(box));
    if (answer && std::holds_alternative<T>(*answer))
        return std::get<T>(*answer);
    return cancelled;
}

QString run_file_dialog(Box_Kind kind, const File_Dialog_Request& request)
{
    // The script sees the filter in the text field; the directory and file name are not recorded.
    if (active_script)
        return *scripted<QString>({kind, request.title, request.filter, {}, Box_Icon::None}, QString());
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, request.filter);
    dialog.setAcceptMode(kind == Box_Kind::Save_File ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind == Box_Kind::Save_File ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.default_suffix);
    // The dialog itself asks nothing before an existing file is chosen for saving.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.file_name.isEmpty())
        dialog.selectFile(request.file_name);
    // A cancel or an empty selection returns an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::unique_ptr<QMessageBox> Message_Box_Window(const QString& caption, const QString& text, Box_Icon icon,
                                                const std::vector<Button_Label>& buttons, int default_answer,
                                                QWidget* parent)
{
    // The title is left empty here and set from the caption through set_window_title.
    auto box = std::make_unique<QMessageBox>(qt_icon(icon), QString(), text, QMessageBox::NoButton, parent);
    set_window_title(box.get(), caption);
    for (const Button_Label& b : buttons) {
        // Cancel takes the reject role, so Escape can give it; No gets the no role, and all other
        // answers accept.
        const auto role = b.answer == IDCANCEL ? QMessageBox::RejectRole
                        : b.answer == IDNO     ? QMessageBox::NoRole
                                               : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(b.label, role);
        button->setProperty("answer", b.answer);
        if (b.answer == default_answer)
            box->setDefaultButton(button);
    }
    // The box is laid out after this; a row as wide as the caption needs
    // keeps it from being narrower.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        // For example, a room of 360 with margins of 11 and 11 gives a 338-pixel spacer.
        const int width = caption_room(caption) - margins.left() - margins.right();
        // The spacer fills a new last row across every column (at least one), fixing a width with
        // no height.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      std::max(grid->columnCount(), 1));
    }
    return box;
}

int Application_MessageBox(const QString& text, const QString& caption, int flags,
                           const std::vector<Button_Label>& relabel)
{
    const bool russian = is_russian(text);
    std::vector<Button_Label> buttons;
    for (int answer : application_answers(flags))
        buttons.push_back(application_button(answer, russian));
    // A relabel for an answer that is not among the buttons is ignored.
    for (const Button_Label& r : relabel)
        for (Button_Label& b : buttons)
            if (b.answer == r.answer)
                b.label = r.label;
    return show_box(Box_Kind::Application, caption, text, buttons, application_icon(flags),
                    application_default(flags, buttons));
}

int MessageDlg(const QString& text, Dlg_Type type, int buttons, int default_button)
{
    static const std::pair<Dlg_Button, Button_Label> order[] = {
        {mbYes, {IDYES, "Yes"}}, {mbNo, {IDNO, "No"}}, {mbOK, {IDOK, "OK"}}, {mbCancel, {IDCANCEL, "Cancel"}}};
    std::vector<Button_Label> chosen;
    int default_answer = 0;
    // Buttons come in the order Yes, No, OK, Cancel. The default is the one matching
    // default_button, else the first chosen. For Yes and No with mbNo, Yes first sets IDYES, then
    // No matches and sets IDNO.
    for (const auto& [flag, button] : order)
        if (buttons & flag) {
            chosen.push_back(button);
            if (flag == default_button || default_answer == 0)
                default_answer = button.answer;
        }

    QString caption;
    Box_Icon icon = Box_Icon::None;
    switch (type) {
    case Dlg_Type::Warning: caption = "Warning"; icon = Box_Icon::Warning; break;
    case Dlg_Type::Error: caption = "Error"; icon = Box_Icon::Error; break;
    case Dlg_Type::Information: caption = "Information"; icon = Box_Icon::Information; break;
    case Dlg_Type::Confirmation: caption = "Confirmation"; icon = Box_Icon::Question; break;
    }
    return show_box(Box_Kind::Dialog, caption, text, chosen, icon, default_answer);
}

void ShowMessage(const QString& text)
{
    show_box(Box_Kind::Plain, "Zuna", text, {{IDOK, "OK"}}, Box_Icon::None, IDOK);
}

void Show_Exception_Box(const QString& text)
{
    show_box(Box_Kind::Application, "Zuna", text, {{IDOK, "OK"}}, Box_Icon::Error, IDOK);
}

QString Open_File_Dialog(const File_Dialog_Request& request)
{
    return run_file_dialog(Box_Kind::Open_File, request);
}

QString Save_File_Dialog(const File_Dialog_Request& request)
{
    return run_file_dialog(Box_Kind::Save_File, request);
}

QString Folder_Dialog(const QString& title, const QString& start)
{
    if (active_script)
        return *scripted<QString>({Box_Kind::Folder, title, start, {}, Box_Icon::None}, QString());
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
}

std::optional<QColor> Color_Dialog(const QColor& initial)
{
    QColor chosen;
    // A scripted answer that is not a colour gives an invalid colour, as does a cancelled colour
    // dialog; both return nullopt.
    if (active_script)
        chosen = *scripted<QColor>({Box_Kind::Color, {}, initial.name(), {}, Box_Icon::None}, QColor());
    else
        chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool Print_Dialog(QPrinter& printer)
{
    if (active_script) {
        const auto answer = active_script->take({Box_Kind::Print, {}, {}, {}, Box_Icon::None});
        // Only an int answer of IDOK counts as accepted.
        return answer && std::holds_alternative<int>(*answer) && std::get<int>(*answer) == IDOK;
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

int Show_Modal(QDialog& dialog)
{
    if (active_script) {
        const auto answer = active_script->take({Box_Kind::Modal, dialog.windowTitle(), {}, {}, Box_Icon::None});
        // A modal answer is a function run on the dialog itself; its result takes the place of
        // exec's, and any other answer counts as rejected.
        if (answer && std::holds_alternative<Dialog_Script::Modal_Answer>(*answer))
            return std::get<Dialog_Script::Modal_Answer>(*answer)(dialog);
        return QDialog::Rejected;
    }
    return dialog.exec();
}

Dialog_Script::Dialog_Script() : previous_(active_script)
{
    active_script = this;
}

Dialog_Script::~Dialog_Script()
{
    // Only the active script restores its predecessor; a script destroyed out of order leaves the
    // active one as it is.
    if (active_script == this)
        active_script = previous_;
}

Dialog_Script& Dialog_Script::answer(Answer next)
{
    answers_.push_back(std::move(next));
    return *this;
}

std::optional<Dialog_Script::Answer> Dialog_Script::take(Shown_Box box)
{
    shown_.push_back(std::move(box));
    // Every box is recorded, answered or not. When no answers are left, the miss is counted and
    // passed to unanswered_box, and the caller falls back to its cautious or cancelled result.
    if (answers_.empty()) {
        ++unanswered_;
        unanswered_box(shown_.back());
        return std::nullopt;
    }
    // Answers are used in the order they were given.
    Answer next = std::move(answers_.front());
    answers_.erase(answers_.begin());
    return next;
}
