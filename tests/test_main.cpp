// Widget tests run on the offscreen platform; no test may ever wait for a person.
#include "app/main_globals.h"
#include "platform/program/application.h"
#include "platform/widgets/message_boxes.h"
#include "platform/program/program_folder.h"
#include "without_file_privileges.h"

#include <gtest/gtest.h>

namespace {

// Answers every box that no test script expected, and fails the test for it.
class Unexpected_Boxes_Fail : public Dialog_Script {
protected:
    void unanswered_box(const Shown_Box& box) override
    {
        ADD_FAILURE() << "unexpected box \"" << box.caption.toStdString() << "\": " << box.text.toStdString();
    }
};

} // namespace

int main(int argc, char** argv)
{
    drop_privileges_when_asked();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Zuna_Application application(argc, argv);
    App_Dir = program_folder().value_or(QString());  // as the program finds it
    Unexpected_Boxes_Fail no_box_waits_for_a_person;
    return RUN_ALL_TESTS();
}
