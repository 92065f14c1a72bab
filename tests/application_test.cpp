/*
 * Checks two application-wide behaviours. An exception thrown in an event handler ends in one
 * message box instead of ending the program. use_c_numeric_locale makes C-library number printing
 * use a dot.
 */
#include "platform/program/application.h"
#include "platform/widgets/message_boxes.h"

#include <QEvent>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <stdexcept>

namespace {

class Throwing : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("Out of range"); }
};

} // namespace

TEST(Application, ExceptionInAnEventShowsTheExceptionBoxAndGoesOn)
{
    Dialog_Script script;
    Throwing receiver;
    QEvent event(QEvent::User);
    // The throwing handler makes sendEvent report the event as unhandled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "Zuna");
    EXPECT_EQ(script.shown()[0].text, "Out of range");
}

TEST(Application, NumbersInTheCLibraryKeepTheDotUnderACommaDesktop)
{
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    char text[16];
    std::snprintf(text, sizeof text, "%g", 0.5);
    // Proves that the comma locale is really active before the switch is tested.
    ASSERT_STREQ(text, "0,5");
    use_c_numeric_locale();
    std::snprintf(text, sizeof text, "%g", 0.5);
    EXPECT_STREQ(text, "0.5");
}
