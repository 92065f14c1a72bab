// The self-test wait window: its dots, and its polls of an instrument that
// is busy, silent or gone.
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "run/search_device.h"
#include "service/self_testing.h"
#include "tests/sim_ports.h"

#include <QTimer>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Commands = std::vector<std::string>;

namespace {

// Fixture whose teardown closes the port and resets Language, and whose wait_out drives one whole
// self-test wait through a scripted modal answer.
class SelfTestWindow : public Main_Form_Test {
protected:
    void TearDown() override
    {
        // Closing the port and resetting Language keep one test's state out of the next; the check
        // then confirms that the window cleared its global pointer on closing.
        MSComm.Set_PortOpen(false);
        Language = 0;
        EXPECT_EQ(Form_SelfTesting, nullptr);
        Main_Form_Test::TearDown();
    }

    // Opens the window on the simulated instrument's port, as the link check
    // does, and runs it; `before` may prepare the shown window. Returns how
    // long the window stayed open.
    Clock::duration wait_out(std::function<void(TForm_SelfTesting&)> before = {})
    {
        MSComm.Set_CommPort(Sim_Ports::first_com);
        MSComm.Set_PortOpen(true);
        Clock::duration open{};
        Dialog_Script script;
        // The script answers the modal window that Open_Self_Test_Window shows; the lambda runs
        // exec itself so that it can time the wait and attach timers to the window.
        script.answer(Dialog_Script::Modal_Answer([&](QDialog& dialog) {
            auto& window = static_cast<TForm_SelfTesting&>(dialog);
            EXPECT_EQ(Form_SelfTesting, &window);
            EXPECT_TRUE(window.windowTitle().trimmed().isEmpty());
            // A 40-second guard accepts the window, so a wait that never ends fails the test
            // instead of blocking it.
            QTimer::singleShot(40s, &window, [&] {
                ADD_FAILURE() << "the self-test window stayed open";
                window.accept();
            });
            // Neither the close box nor Escape ends the wait.
            QTimer::singleShot(200ms, &window, [&] {
                window.close();
                window.reject();
                EXPECT_TRUE(window.isVisible());
            });
            if (before)
                before(window);
            const auto start = Clock::now();
            const int result = window.exec();
            open = Clock::now() - start;
            return result;
        }));
        Open_Self_Test_Window();
        // Exactly one modal window must have been answered, and the global pointer must be null
        // again afterwards.
        EXPECT_EQ(script.unanswered(), 0);
        EXPECT_EQ(Form_SelfTesting, nullptr);
        return open;
    }
};

} // namespace

TEST_F(SelfTestWindow, DotsGrowToTwentyThenStartAgain)
{
    for (const int language : {0, 1}) {
        Language = language;
        // A stale count of 500 checks that the constructor resets it to zero.
        SelfTest_Ticks = 500;
        TForm_SelfTesting window(form.get());
        EXPECT_EQ(window.Text_Wait->text(), "...");
        EXPECT_EQ(SelfTest_Ticks, 0);  // each opening counts afresh
        const QString wait = language ? "Testing the device! Wait " : "Тестирование прибора! Ждите ";
        for (int tick = 1; tick <= 22; ++tick) {
            window.Timer1Timer();
            // Ticks 1 to 20 show 1 to 20 dots; tick 21 shows one dot and tick 22 shows two, so the
            // line starts again after twenty.
            const int dots = tick <= 20 ? tick : tick - 20;
            EXPECT_EQ(window.Text_Wait->text(), wait + QString(dots, u'.')) << tick;
        }
        EXPECT_EQ(SelfTest_Ticks, 22);
    }
}

// The rule is case-sensitive, so a lowercase g does not count; ticks end the wait only above 100,
// so 100 still waits and 101 stops.
TEST(SelfTestRule, AnyGInTheReplyOrTooManyTicksEndTheWait)
{
    EXPECT_TRUE(self_test_over("G 0\n\r", 0));
    EXPECT_TRUE(self_test_over("xxG", 0));
    EXPECT_TRUE(self_test_over("", 101));
    EXPECT_FALSE(self_test_over("", 100));
    EXPECT_FALSE(self_test_over("TEST\n\r", 3));
    EXPECT_FALSE(self_test_over("g", 3));
}

TEST_F(SelfTestWindow, ClosesWhenTheInstrumentAnswersG)
{
    sim::Scenario busy;
    // The instrument spends its first two commands in self-test, so the window has to poll three
    // times before it closes.
    busy.self_test_commands = 2;
    sim::Simulated_Instrument instrument(busy);
    Sim_Ports ports({&instrument});
    SelfTest_Ticks = 500;  // left by an earlier window

    const auto open = wait_out();

    EXPECT_EQ(instrument.commands(), (Commands{"G", "G", "G"}));
    const auto t = instrument.transcript();
    // Polls come at least a second apart, the first at least 900 ms after the instrument starts,
    // so three polls keep the window open for 3 to 5 seconds.
    EXPECT_GE(t[0].received - instrument.started(), 900ms);
    EXPECT_GE(t[1].received - t[0].received, 1000ms);
    EXPECT_GE(t[2].received - t[1].received, 1000ms);
    EXPECT_GE(open, 3000ms);
    EXPECT_LT(open, 5000ms);
}

TEST_F(SelfTestWindow, GivesUpWhenItsTicksRunOut)
{
    sim::Scenario silent;
    silent.on("G").silence();
    sim::Simulated_Instrument instrument(silent);
    Sim_Ports ports({&instrument});

    // As after about 30 seconds of dots.
    const auto open = wait_out([](TForm_SelfTesting&) { SelfTest_Ticks = 99; });

    // Starting from 99, the count passes 100 during the first silent poll, so only one G goes out
    // and the window closes within two seconds.
    EXPECT_EQ(instrument.commands(), (Commands{"G"}));
    EXPECT_LT(open, 2000ms);
}

TEST_F(SelfTestWindow, ClosesWhenThePortVanishes)
{
    sim::Scenario unplugged;
    unplugged.on("G").vanish();
    sim::Simulated_Instrument instrument(unplugged);
    Sim_Ports ports({&instrument});

    const auto open = wait_out();

    // The port may fail before or during the first G, so at most one command arrives; the window
    // must still close promptly and leave the port closed.
    EXPECT_LE(instrument.commands().size(), 1u);
    EXPECT_LT(open, 3000ms);
    EXPECT_FALSE(MSComm.PortOpen());
}
