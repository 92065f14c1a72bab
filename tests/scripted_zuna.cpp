// The program's entry with every box answered as cautiously as it allows and
// written to standard output, one line "caption|text" each with its line
// breaks as "\n", so that a test can start a copy of the program and see
// what it said without a person.
//
// With ZUNA_SCRIPTED_SAVE_NEW_OPERATOR set, once the main window is up an
// operator is added to the list and the window closed, the question about
// changed settings answered Yes, as a user saves a settings change at close.
#include "app/main_form.h"
#include "app/program_entry.h"
#include "platform/widgets/message_boxes.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

class Boxes_To_Output : public Dialog_Script {
protected:
    void unanswered_box(const Shown_Box& box) override
    {
        QString text = box.text;
        text.remove(u'\r').replace(u'\n', QStringLiteral("\\n"));
        std::printf("%s|%s\n", box.caption.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
    }
};

Boxes_To_Output* Boxes = nullptr;

TMain_Form* shown_main_form()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TMain_Form*>(window); form && form->isVisible())
            return form;
    }
    return nullptr;
}

void save_new_operator_once_shown()
{
    if (!qEnvironmentVariableIsSet("ZUNA_SCRIPTED_SAVE_NEW_OPERATOR"))
        return;
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        TMain_Form* form = shown_main_form();
        if (!form)
            return;
        poll->stop();
        form->Operator << "Scripted";
        Boxes->answer(IDYES);
        form->close();
    });
    poll->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(save_new_operator_once_shown)

int main(int argc, char** argv)
{
    Boxes_To_Output boxes;
    Boxes = &boxes;
    return run_zuna(argc, argv);
}
