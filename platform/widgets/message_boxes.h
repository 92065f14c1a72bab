#pragma once
// Every message box and dialog of the program goes through this seam, so that
// tests can answer them from a script instead of a person.
//
// Three kinds of message box exist: the application's box (Windows-style
// flags for icon, buttons and the default button; its button captions are in
// the language of its text), the message dialog (English texts, a type and a
// set of buttons) and the plain box (caption "Zuna", OK). All return the
// Windows answer numbers below.
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QDialog;
class QMessageBox;
class QPrinter;
class QWidget;

enum Box_Answer { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Button and icon flags of the application's box.
enum Box_Flags {
    MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_YESNOCANCEL = 0x03, MB_YESNO = 0x04, MB_RETRYCANCEL = 0x05,
    MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,  // the default button; the first without them
};

enum class Dlg_Type { Warning, Error, Information, Confirmation };
enum Dlg_Button { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };

enum class Box_Kind { Application, Dialog, Plain, Open_File, Save_File, Folder, Color, Modal, Print };
enum class Box_Icon { None, Error, Question, Warning, Information };

// What a shown box or dialog looked like, recorded for tests.
struct Shown_Box {
    Box_Kind kind;
    QString caption;
    QString text;
    QStringList buttons;
    Box_Icon icon = Box_Icon::None;
    QString default_button = {};  // the caption of the button that Enter presses
};

// Labels that replace the standard ones of a box, by answer number
// (one box of the program relabels its Cancel button).
struct Button_Label {
    int answer;
    QString label;
};

int Application_MessageBox(const QString& text, const QString& caption, int flags,
                           const std::vector<Button_Label>& relabel = {});
// `default_button` is one of the Dlg_Button flags; 0 makes the first button the default.
int MessageDlg(const QString& text, Dlg_Type type, int buttons, int default_button = 0);
void ShowMessage(const QString& text);

// The window that shows a box on screen, not yet shown. An empty caption
// leaves the title bar empty (no program name in its place), the box is wide
// enough for its caption to be read in the title bar, and the default button
// is the one whose answer is `default_answer`. Each button carries its answer
// number in the property "answer".
std::unique_ptr<QMessageBox> Message_Box_Window(const QString& caption, const QString& text, Box_Icon icon,
                                                const std::vector<Button_Label>& buttons, int default_answer,
                                                QWidget* parent = nullptr);

struct File_Dialog_Request {
    QString title;
    QString filter;          // "description (*.ext)" entries separated by ";;"
    QString default_suffix;  // added to a name typed without one
    QString directory;
    QString file_name = {};  // proposed in that folder
};
// The chosen path, or an empty text when the user cancelled. The save dialog
// leaves the question about an existing file to its caller.
QString Open_File_Dialog(const File_Dialog_Request& request);
QString Save_File_Dialog(const File_Dialog_Request& request);
QString Folder_Dialog(const QString& title, const QString& start);
std::optional<QColor> Color_Dialog(const QColor& initial);
// The print dialog: true when the user chose to print; the printer then has
// the settings chosen in it. A script answers it with IDOK or IDCANCEL.
bool Print_Dialog(QPrinter& printer);

// Shows one of the program's own dialogs modally and returns its result.
int Show_Modal(QDialog& dialog);

// Standard box for an exception that reached the event loop.
void Show_Exception_Box(const QString& text);

// While a script exists every box and dialog is answered from it, in order,
// and recorded. An answer is a box answer number, a path (empty: cancelled),
// a colour (invalid: cancelled) or a function that works a modal dialog and
// returns its result. A box with no answer left is recorded as unanswered and
// gets its most cautious answer (Cancel, No, or the only button). Scripts
// nest: the newest one answers, and the one before it answers again once the
// newest is gone.
class Dialog_Script {
public:
    using Modal_Answer = std::function<int(QDialog&)>;
    using Answer = std::variant<int, QString, QColor, Modal_Answer>;

    Dialog_Script();
    virtual ~Dialog_Script();
    Dialog_Script(const Dialog_Script&) = delete;
    Dialog_Script& operator=(const Dialog_Script&) = delete;

    Dialog_Script& answer(Answer next);

    const std::vector<Shown_Box>& shown() const { return shown_; }
    int unanswered() const { return unanswered_; }
    qsizetype answers_left() const { return qsizetype(answers_.size()); }

    // Used by the seam.
    std::optional<Answer> take(Shown_Box box);

protected:
    virtual void unanswered_box(const Shown_Box&) {}

private:
    Dialog_Script* previous_;
    std::vector<Answer> answers_;
    std::vector<Shown_Box> shown_;
    int unanswered_ = 0;
};
