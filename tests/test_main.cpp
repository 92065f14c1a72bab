// Widget tests run on the offscreen platform; no test may ever wait for a person.
#include "platform/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Zuna_Application application(argc, argv);
    return RUN_ALL_TESTS();
}
