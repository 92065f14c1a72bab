// The program's entry with every box answered as cautiously as it allows and
// written to standard output, one line "caption|text" each with its line
// breaks as "\n", so that a test can start a copy of the program and see
// what it said without a person.
#include "app/program_entry.h"
#include "platform/widgets/message_boxes.h"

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

} // namespace

int main(int argc, char** argv)
{
    Boxes_To_Output boxes;
    return run_zuna(argc, argv);
}
