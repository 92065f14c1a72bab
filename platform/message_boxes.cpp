/*
 * Shows every message box and standard dialog, or answers it from the innermost live Dialog_Script
 * instead. A script, once built, stacks itself over the previous one, and each shown box is
 * recorded and takes the oldest queued answer. A box with no answer, or with an answer of the
 * wrong type, gets the cancelled result: the cautious button, an empty path, an invalid colour, or
 * Rejected.
 */
#include "platform/message_boxes.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

// Set by each Dialog_Script's constructor; the destructor puts back the one it covered.
Dialog_Script* active_script = nullptr;

struct Button {
    int answer;
    QString label;
};

std::vector<Button> application_buttons(int flags)
{
    const Button ok{IDOK, "OK"}, cancel{IDCANCEL, "Отмена"}, yes{IDYES, "Да"}, no{IDNO, "Нет"},
        retry{IDRETRY, "Повтор"};
    // The button set sits in the low four bits and the icon in the next four; an unknown button
    // set gets OK alone.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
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

QStringList labels_of(const std::vector<Button>& buttons)
{
    QStringList labels;
    for (const Button& b : buttons)
        labels << b.label;
    return labels;
}

// Cancel beats No, and then the first button wins: {Да, Нет, Отмена} gives IDCANCEL, {Да, Нет}
// gives IDNO, {OK} gives IDOK, and no buttons gives IDCANCEL.
int cautious_answer(const std::vector<Button>& buttons)
{
    for (int preferred : {IDCANCEL, IDNO})
        for (const Button& b : buttons)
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

int show_box(Box_Kind kind, const QString& caption, const QString& text,
             const std::vector<Button>& buttons, Box_Icon icon)
{
    Shown_Box shown{kind, caption, text, labels_of(buttons), icon};
    if (active_script) {
        // A path, colour or modal answer here counts as unanswered.
        const auto answer = active_script->take(shown);
        if (answer && std::holds_alternative<int>(*answer))
            return std::get<int>(*answer);
        return cautious_answer(buttons);
    }

    QMessageBox box(qt_icon(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const Button& b : buttons) {
        // The role only places the button; the answer is read back by matching clickedButton,
        // since exec() returns an opaque value for custom buttons.
        const auto role = b.answer == IDCANCEL ? QMessageBox::RejectRole
                        : b.answer == IDNO     ? QMessageBox::NoRole
                                               : QMessageBox::AcceptRole;
        answers.emplace_back(box.addButton(b.label, role), b.answer);
    }
    // The first button is the default, so Enter on a yes/no box answers Yes.
    if (!answers.empty())
        box.setDefaultButton(static_cast<QPushButton*>(answers.front().first));
    box.exec();
    for (const auto& [button, answer] : answers)
        if (box.clickedButton() == button)
            return answer;
    // Reached when no listed button was clicked.
    return cautious_answer(buttons);
}

// A scripted path or colour answer; an answer of the wrong type counts as cancelled.
template <typename T>
std::optional<T> scripted(Shown_Box box, T cancelled)
{
    // The box is recorded even when the answer does not fit.
    const auto answer = active_script->take(std::move(box));
    if (answer && std::holds_alternative<T>(*answer))
        return std::get<T>(*answer);
    return cancelled;
}

QString run_file_dialog(Box_Kind kind, const File_Dialog_Request& request)
{
    // The script sees the filter where a box's text goes; the dereference holds because scripted
    // falls back to `cancelled`, never to nullopt.
    if (active_script)
        return *scripted<QString>({kind, request.title, request.filter, {}, Box_Icon::None}, QString());
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory, request.filter);
    dialog.setAcceptMode(kind == Box_Kind::Save_File ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind == Box_Kind::Save_File ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.default_suffix);
    // The dialog itself asks nothing when the chosen file already exists.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.file_name.isEmpty())
        dialog.selectFile(request.file_name);
    // An empty string means cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

int Application_MessageBox(const QString& text, const QString& caption, int flags,
                           const std::vector<Button_Label>& relabel)
{
    auto buttons = application_buttons(flags);
    // Labels are matched by answer: a label for a button absent from the set changes nothing, and
    // of two labels for one answer the last wins.
    for (const Button_Label& r : relabel)
        for (Button& b : buttons)
            if (b.answer == r.answer)
                b.label = r.label;
    return show_box(Box_Kind::Application, caption, text, buttons, application_icon(flags));
}

int MessageDlg(const QString& text, Dlg_Type type, int buttons)
{
    // Buttons always come in this order, whatever order the flag bits are in; no matching bits
    // leaves no buttons, and the answer is then IDCANCEL.
    static const std::pair<Dlg_Button, Button> order[] = {
        {mbYes, {IDYES, "Yes"}}, {mbNo, {IDNO, "No"}}, {mbOK, {IDOK, "OK"}}, {mbCancel, {IDCANCEL, "Cancel"}}};
    std::vector<Button> chosen;
    for (const auto& [flag, button] : order)
        if (buttons & flag)
            chosen.push_back(button);

    QString caption;
    Box_Icon icon = Box_Icon::None;
    switch (type) {
    case Dlg_Type::Warning: caption = "Warning"; icon = Box_Icon::Warning; break;
    case Dlg_Type::Error: caption = "Error"; icon = Box_Icon::Error; break;
    case Dlg_Type::Information: caption = "Information"; icon = Box_Icon::Information; break;
    case Dlg_Type::Confirmation: caption = "Confirmation"; icon = Box_Icon::Question; break;
    }
    return show_box(Box_Kind::Dialog, caption, text, chosen, icon);
}

void ShowMessage(const QString& text)
{
    show_box(Box_Kind::Plain, "Zuna", text, {{IDOK, "OK"}}, Box_Icon::None);
}

void Show_Exception_Box(const QString& text)
{
    // Application kind with the error icon, so a script can tell it from ShowMessage's plain box.
    show_box(Box_Kind::Application, "Zuna", text, {{IDOK, "OK"}}, Box_Icon::Error);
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
    // The text slot holds the initial colour's name; an unfit answer yields an invalid colour and
    // so nullopt.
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
        // Only an integer IDOK accepts; anything else, or no answer, counts as cancelled.
        return answer && std::holds_alternative<int>(*answer) && std::get<int>(*answer) == IDOK;
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

int Show_Modal(QDialog& dialog)
{
    if (active_script) {
        const auto answer = active_script->take({Box_Kind::Modal, dialog.windowTitle(), {}, {}, Box_Icon::None});
        // The script's callable gets the unshown dialog, so it can fill its fields, and returns
        // the result exec() would.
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
    // A script destroyed while a later one is active leaves the active one in place.
    if (active_script == this)
        active_script = previous_;
}

Dialog_Script& Dialog_Script::answer(Answer next)
{
    answers_.push_back(std::move(next));
    return *this;
}

// Answers are used first in, first out, whatever kind of box asks for them.
std::optional<Dialog_Script::Answer> Dialog_Script::take(Shown_Box box)
{
    shown_.push_back(std::move(box));
    if (answers_.empty()) {
        // An unanswered box is counted and passed to unanswered_box before nullopt is returned.
        ++unanswered_;
        unanswered_box(shown_.back());
        return std::nullopt;
    }
    Answer next = std::move(answers_.front());
    answers_.erase(answers_.begin());
    return next;
}
