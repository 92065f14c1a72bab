// The device test: its arithmetic and verdict, and whole runs of the command
// against the simulated instrument, including the ways a run can fail.
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "run/search_device.h"
#include "run/search_window.h"
#include "service/device_test.h"
#include "service/testing_form.h"
#include "tests/sim/bench_options.h"
#include "tests/sim_ports.h"

#include <QApplication>
#include <QTimer>

#include <limits>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Commands = std::vector<std::string>;

namespace {

// The Russian and English warnings shown before a test starts, and the Russian verdict of a clean
// run. The tests compare box texts to these exactly, so a change in wording must be made here too.
const QString Remove_Tubes_Ru = "Внимание! Перед тестированием прибора необходимо удалить все пробирки!";
const QString Remove_Tubes_En = "Attention! Before testing the device necessary to remove all tubes!";
const QString Ready_Ru = "Показания прибора удовлетворяют точностным требованиям! Прибор готов к работе!";

// The commands of a complete test after the search's "V".
Commands full_test()
{
    // Four opening commands, then twelve "M"/"S" pairs whose steps repeat 17, 16, 17 four times,
    // then three "G" commands: 4 + 24 + 3 = 31 commands in a full test.
    Commands commands{"v", "C", "S 10", "B"};
    for (const char* step : {"17", "16", "17", "17", "16", "17", "17", "16", "17", "17", "16", "17"}) {
        commands.push_back("M");
        commands.push_back(std::string("S ") + step);
    }
    commands.insert(commands.end(), {"G1", "G2", "G"});
    return commands;
}

// Puts the search's "V" in front, giving the whole sequence the instrument receives during one run
// of the command.
Commands with_search(Commands commands)
{
    commands.insert(commands.begin(), "V");
    return commands;
}

} // namespace

TEST(DeviceTestJudgement, ScalesEachChannelWithItsGainAndOffset)
{
    // Each channel's amplitude is the length of a pair of inputs: (3,4) gives 5, (6,8) gives 10,
    // (0,1) gives 1 and (-5,12) gives 13. The first channel then takes gain 2 and offset 0.5; the
    // other three take gain 3 and offset -1.
    const Channel_Scaling scaling{2.0, 0.5, 3.0, -1.0};
    const auto values = scaled_amplitudes({3, 4, 6, 8, 0, 1, -5, 12}, scaling);
    EXPECT_DOUBLE_EQ(values[0], 5 * 2.0 + 0.5);
    EXPECT_DOUBLE_EQ(values[1], 10 * 3.0 - 1.0);
    EXPECT_DOUBLE_EQ(values[2], 1 * 3.0 - 1.0);  // Rox and Cy5 take the Hex pair
    EXPECT_DOUBLE_EQ(values[3], 13 * 3.0 - 1.0);

    // Two maximal int64 inputs give a length near 9.22e18 × 1.414 ≈ 1.304e19. A sum of squares
    // held in int64 would wrap, so passing this check shows the squaring is done outside int64.
    constexpr int64_t huge = std::numeric_limits<int64_t>::max();
    const auto large = scaled_amplitudes({huge, huge, 0, 0, 0, 0, 0, 0}, {1, 0, 1, 0});
    EXPECT_GT(large[0], 1.3e19);  // squared without overflow
}

TEST(DeviceTestJudgement, ReferencesAreTheDarkValuesOfTheLongParameterReply)
{
    using Refs = std::array<int64_t, 4>;
    // The long reply has ten numbers after its leading word, and the last four become the
    // references; a leading space is accepted. The short form, a lone "?" and empty text all give
    // zeros.
    EXPECT_EQ(reference_values(u" SN7 1 2 3 4 5 6 70 80 90 100"), (Refs{70, 80, 90, 100}));
    EXPECT_EQ(reference_values(u"SN7 3000 3000 5 7"), (Refs{0, 0, 0, 0}));  // the short form
    EXPECT_EQ(reference_values(u"?"), (Refs{0, 0, 0, 0}));
    EXPECT_EQ(reference_values(u""), (Refs{0, 0, 0, 0}));
    // A reference beyond 32 bits is kept whole, so references are read as 64-bit values.
    EXPECT_EQ(reference_values(u" SN7 1 2 3 4 5 6 9000000000 1 2 3")[0], 9000000000);
}

TEST(DeviceTestJudgement, AChannelIsDirtyFromSixAboveItsReference)
{
    // A channel is dirty once its largest value, cut toward zero, reaches its reference plus 6:
    // 105.9 becomes 105, under 106, while 106.0 reaches it. For channel 3, -5.5 becomes -5, under
    // the threshold -10 + 6 = -4. dirty_channel returns -1 when no channel passes.
    const std::array<int64_t, 4> refs{100, 50, 0, -10};
    const struct {
        int channel;
        double largest;
        int dirty;
    } cases[] = {
        {0, 105.9, -1}, {0, 106.0, 0},  {1, 55.99, -1}, {1, 56.0, 1},
        {2, 5.9, -1},   {2, 6.0, 2},    {3, -5.5, -1},  {3, -4.9, 3},  // -4.9 counts as -4
    };
    for (const auto& c : cases) {
        // Every other channel holds exactly its reference, which is under the threshold, so only
        // the value put at index 7 decides the result.
        Test_Values values{};
        values[0].fill(100);
        values[1].fill(50);
        values[3].fill(-10);
        values[size_t(c.channel)][7] = c.largest;
        EXPECT_EQ(dirty_channel(values, refs), c.dirty) << c.channel << " " << c.largest;
    }

    Test_Values two_dirty{};
    two_dirty[1][0] = 60;
    two_dirty[3][11] = 99;
    EXPECT_EQ(dirty_channel(two_dirty, {0, 0, 0, 0}), 1);  // Fam first, then Hex ...
}

TEST(DeviceTestJudgement, ABadLinkOutweighsADirtyChannel)
{
    // Any nonzero link status gives Bad_Link whatever the dirty flag says. Only status 0 lets the
    // dirty flag choose between Dirty and Correct.
    EXPECT_EQ(test_verdict(0, false), Test_Verdict::Correct);
    EXPECT_EQ(test_verdict(0, true), Test_Verdict::Dirty);
    EXPECT_EQ(test_verdict(1, false), Test_Verdict::Bad_Link);
    EXPECT_EQ(test_verdict(-7, true), Test_Verdict::Bad_Link);

    const struct {
        Test_Verdict verdict;
        int language;
        const char* text;
        int flags;
    } boxes[] = {
        {Test_Verdict::Bad_Link, 0, "Плохое USB соединение! Возможно искажение результатов!", MB_ICONERROR},
        {Test_Verdict::Bad_Link, 1, "Bad USB-connection! Possible incorrect result!", MB_ICONERROR},
        {Test_Verdict::Dirty, 0, "Показания прибора недостоверны! Возможно прибор нуждается в чистке!",
         MB_ICONWARNING},
        {Test_Verdict::Dirty, 1, "The result is incorrect! Possible, the device needs for cleaning", MB_ICONWARNING},
        {Test_Verdict::Correct, 0, "Показания прибора удовлетворяют точностным требованиям! Прибор готов к работе!",
         MB_ICONINFORMATION},
        {Test_Verdict::Correct, 2, "The result is correct! The device is ready!", MB_ICONINFORMATION},
    };
    // Each box's flags are MB_OK plus the verdict's icon. Language 2 gets the same English text as
    // language 1 in the Correct case.
    for (const auto& b : boxes) {
        const Verdict_Box box = verdict_box(b.verdict, b.language);
        EXPECT_EQ(box.text, QString::fromUtf8(b.text));
        EXPECT_EQ(box.flags, MB_OK | b.flags);
    }
    // The no-reply text is checked only by its opening, including the runs of spaces in it.
    EXPECT_TRUE(verdict_box(Test_Verdict::No_Reply, 0).text.startsWith("Внимание!       Прибор не отвечает"));
    EXPECT_TRUE(verdict_box(Test_Verdict::No_Reply, 1).text.startsWith("Warning!      Device does not reply"));
}

TEST(DeviceTestJudgement, CoverAndProgress)
{
    // Text whose first number is 0 counts as closed, with leading spaces or trailing numbers
    // allowed. A 1, empty text, letters or -1 count as open.
    for (const char16_t* closed : {u"0", u" 0", u"0 7"})
        EXPECT_TRUE(cover_closed(closed));
    for (const char16_t* open : {u"1", u"", u"x", u"-1"})
        EXPECT_FALSE(cover_closed(open));

    // next_progress adds one; from 429 with a limit of 430 it comes back to 1.
    EXPECT_EQ(next_progress(0, 430), 1);
    EXPECT_EQ(next_progress(428, 430), 429);
    EXPECT_EQ(next_progress(429, 430), 1);  // wraps through 0
}

namespace {

// Each test starts with Russian texts, the first simulated port, and unit gains with zero offsets,
// so simulated readings are judged as given. TearDown checks that every run left the port closed,
// the cursor restored and no testing window alive.
class DeviceTestCommand : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        Language = 0;
        Com_Port = Sim_Ports::first_com;
        Coef_fam = Coef_hex = 1;
        Offset_Fam = Offset_Hex = 0;
    }
    void TearDown() override
    {
        EXPECT_FALSE(MSComm.PortOpen());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Form_Testing, nullptr);
        // Com_Port and Language are globals; resetting them keeps a port found here from carrying
        // into the next test.
        Com_Port = -1;
        Language = 0;
        Main_Form_Test::TearDown();
    }

    struct Run {
        std::vector<Shown_Box> boxes;
        int progress = -1;      // where the bar stood when the window closed
        Clock::duration closing{};  // from the close request to the window's end
    };

    // Runs the command with every box answered OK; `close_when` closes the
    // window early once it is true.
    Run run(std::function<bool()> close_when = {})
    {
        // The script's first answer runs the modal testing window itself; the eight OK answers
        // then cover the tube warning, any cover warnings and the verdict. Box texts are collected
        // after the command returns.
        Run result;
        Dialog_Script script;
        script.answer(Dialog_Script::Modal_Answer([&](QDialog& dialog) {
            auto& window = static_cast<TForm_Testing&>(dialog);
            EXPECT_EQ(Form_Testing, &window);
            // A 90-second guard closes a window that never finishes, so a hung run fails instead
            // of blocking the suite.
            QTimer::singleShot(90s, &window, [&] {
                ADD_FAILURE() << "the device test did not end";
                window.close();
            });
            // `asked` stays at the zero time point until the first close request. The 20 ms poll
            // therefore closes the window only once, and the closing time is measured from that
            // request.
            Clock::time_point asked{};
            QTimer watch;
            if (close_when) {
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    if (close_when() && asked == Clock::time_point{}) {
                        asked = Clock::now();
                        window.close();
                    }
                });
                watch.start(20);
            }
            const int answer = window.exec();
            if (asked != Clock::time_point{})
                result.closing = Clock::now() - asked;
            // The bar is read after exec returns, while the closed window still exists.
            result.progress = window.ProgressBar->value();
            return answer;
        }));
        for (int i = 0; i < 8; ++i)
            script.answer(IDOK);
        form->Testing_submenuClick();
        result.boxes = script.shown();
        EXPECT_EQ(script.unanswered(), 0);
        return result;
    }

    static void expect_box(const Shown_Box& box, const QString& caption, const QString& text, Box_Icon icon)
    {
        EXPECT_EQ(box.kind, Box_Kind::Application);
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.buttons, QStringList({"OK"}));
        EXPECT_EQ(box.icon, icon);
    }
};

} // namespace

TEST_F(DeviceTestCommand, CleanInstrumentIsReported)
{
    sim::Scenario clean;
    clean.profile.dark = {100, 50, 20, 10};
    clean.other_tubes = {105, 55, 25, 15};  // 5 above each reference
    sim::Simulated_Instrument instrument(clean);
    Sim_Ports ports({&instrument});

    const Run r = run();

    // A clean run sends exactly the search's "V" and all 31 test commands, in order.
    EXPECT_EQ(instrument.commands(), with_search(full_test()));
    ASSERT_EQ(r.boxes.size(), 3u);
    // The first shown box is the modal testing window; then come the tube warning and the verdict.
    EXPECT_EQ(r.boxes[0].kind, Box_Kind::Modal);
    EXPECT_EQ(r.boxes[0].caption, "Тестирование прибора...");
    expect_box(r.boxes[1], "Тестирование прибора...", Remove_Tubes_Ru, Box_Icon::Warning);
    expect_box(r.boxes[2], "Результаты тестирования!", Ready_Ru, Box_Icon::Information);
    // A value above 40 shows the bar advanced during the run.
    EXPECT_GT(r.progress, 40);
    EXPECT_EQ(Device_Found, 1);
    EXPECT_EQ(Com_Port, Sim_Ports::first_com);

    // The "G1" reply is waited for with one-second polls.
    const auto t = instrument.transcript();
    const auto g1 = std::find_if(t.begin(), t.end(), [](const auto& e) { return e.command == "G1"; });
    ASSERT_NE(g1, t.end());
    // The command after G1 must come at least 900 ms later, which leaves room for timer slack.
    EXPECT_GE(std::next(g1)->received - g1->received, 900ms);
}

// The simulated instrument as scripts/run.sh starts it: ready as it starts
// and after a detection, and as its options make it.
TEST_F(DeviceTestCommand, SimulatedInstrumentIsReadyUnlessItsOptionsSayOtherwise)
{
    const QString Close_Cover = "Закройте крышку прибора!";
    const QString Dirty_Ru = "Показания прибора недостоверны! Возможно прибор нуждается в чистке!";
    const struct {
        std::vector<std::string> args;
        bool after_detection;
        int cover_warnings;
        QString verdict;
    } cases[] = {
        {{}, false, 0, Ready_Ru},
        {{}, true, 0, Ready_Ru},
        {{"--cover-open"}, false, 3, Ready_Ru},
        {{"--dirty"}, true, 0, Dirty_Ru},
        {{"--profile", "ZUNA V3.3", "--dirty"}, false, 0, Dirty_Ru},
    };
    for (const auto& c : cases) {
        const std::string named = (c.args.empty() ? "no options" : c.args[0]) + (c.after_detection ? ", after a detection" : "");
        // Each case builds its scenario from command-line style arguments, as read by
        // read_bench_options.
        sim::Simulated_Instrument instrument(sim::read_bench_options(c.args).scenario);
        Sim_Ports ports({&instrument});
        if (c.after_detection) {
            // The end of a run's last load: measured, unloaded, the cover
            // opened to take the tubes out; then the main window's commands.
            TMSComm port;
            port.Set_CommPort(Sim_Ports::first_com);
            port.Set_PortOpen(true);
            // Thirteen commands go in one write. The wait makes sure the instrument has taken all
            // of them before this port closes and the test command opens it again.
            port.Output("V\rT 1 12\rK\rC\rM\rM\rF\rE\rC\rL\rK\rA\rF\r");
            ASSERT_TRUE(instrument.wait_for_commands(13, 30s)) << named;
            port.Set_PortOpen(false);
        }

        const Run r = run();

        // The three fixed boxes are the testing window, the tube warning and the verdict; cover
        // warnings fall between the last two, starting at index 2.
        ASSERT_EQ(r.boxes.size(), size_t(3 + c.cover_warnings)) << named;
        for (int i = 0; i < c.cover_warnings; ++i)
            EXPECT_EQ(r.boxes[size_t(2 + i)].text, Close_Cover) << named;
        EXPECT_EQ(r.boxes.back().text, c.verdict) << named;
    }
}

TEST_F(DeviceTestCommand, DirtyChannelAndBadLinkVerdicts)
{
    sim::Scenario dirty;
    // Only the Fam channel matters. Its reference is 100, and the other tubes read 50, which
    // scales to 50 × 2 + 5.9 = 105.9 and is cut to 105, under 106; tube 4 alone makes the channel
    // dirty.
    dirty.profile.dark = {100, 0, 0, 0};
    dirty.other_tubes = {50, 0, 0, 0};
    dirty.tubes[4] = {51, 0, 0, 0};  // 51 x 2 + 5.9 = 107.9: 7 above the reference
    Coef_fam = 2.0f;
    Offset_Fam = 5.9f;
    {
        sim::Simulated_Instrument instrument(dirty);
        Sim_Ports ports({&instrument});
        const Run r = run();
        ASSERT_EQ(r.boxes.size(), 3u);
        expect_box(r.boxes[2], "Результаты тестирования!",
                   "Показания прибора недостоверны! Возможно прибор нуждается в чистке!", Box_Icon::Warning);
    }

    // A nonzero link status outranks the dirty channel. With English chosen the tube warning is
    // English, yet the verdict caption is still the Russian one.
    dirty.link_status = 1;
    Language = 1;
    sim::Simulated_Instrument instrument(dirty);
    Sim_Ports ports({&instrument});
    const Run r = run();
    ASSERT_EQ(r.boxes.size(), 3u);
    expect_box(r.boxes[1], "Testing the device...", Remove_Tubes_En, Box_Icon::Warning);
    expect_box(r.boxes[2], "Результаты тестирования!", "Bad USB-connection! Possible incorrect result!",
               Box_Icon::Error);
}

TEST_F(DeviceTestCommand, OpenCoverIsWarnedOfThreeTimesThenTheTestGoesOn)
{
    sim::Scenario open;
    // Every "C" is answered "C 1", so the cover never reads closed. "C" is sent three times with a
    // warning after each, and then the test goes on anyway.
    open.on("C").reply("C 1");
    sim::Simulated_Instrument instrument(open);
    Sim_Ports ports({&instrument});

    const Run r = run();

    Commands expected = full_test();
    expected.insert(expected.begin() + 2, {"C", "C"});
    EXPECT_EQ(instrument.commands(), with_search(expected));
    ASSERT_EQ(r.boxes.size(), 6u);
    for (int i = 2; i < 5; ++i)
        expect_box(r.boxes[size_t(i)], "Тестирование прибора...", "Закройте крышку прибора!", Box_Icon::Warning);
    EXPECT_EQ(r.boxes[5].text, Ready_Ru);
    const auto t = instrument.transcript();
    // Transcript entries 2 to 4 are the three "C" commands after "V" and "v"; each follows the
    // previous one by at least 1.5 s.
    EXPECT_GE(t[3].received - t[2].received, 1500ms);
    EXPECT_GE(t[4].received - t[3].received, 1500ms);
}

TEST_F(DeviceTestCommand, NoInstrumentOpensNoWindow)
{
    // With no ports, the search shows only its not-found box, in either language. No testing
    // window opens, Com_Port stays -1 and the search window is left hidden.
    Sim_Ports ports(Sim_Ports::none());
    for (const int language : {0, 1}) {
        Language = language;
        Dialog_Script script;
        form->Testing_submenuClick();
        ASSERT_EQ(script.shown().size(), 1u);
        expect_box(script.shown()[0], language ? "Searching devices!" : "Поиск прибора!",
                   language ? "Attention! The Device is not found!" : "Внимание! Прибор не найден!",
                   Box_Icon::Warning);
        EXPECT_EQ(Com_Port, -1);
        EXPECT_EQ(Device_Found, 0);
        EXPECT_FALSE(Form_SearchDevice->isVisible());
    }
}

TEST_F(DeviceTestCommand, SilenceEndsTheTestWithoutAVerdictOfSuccess)
{
    sim::Scenario silent;
    // The third "M" gets no reply, so only the first nine test commands are sent and the run ends
    // with the no-reply verdict.
    silent.on("M", 3).silence();
    sim::Simulated_Instrument instrument(silent);
    Sim_Ports ports({&instrument});

    const Run r = run();

    const Commands all = full_test();
    const Commands expected(all.begin(), all.begin() + 9);  // up to the third "M"
    EXPECT_EQ(instrument.commands(), with_search(expected));
    ASSERT_EQ(r.boxes.size(), 3u);
    expect_box(r.boxes[2], "Результаты тестирования!", verdict_box(Test_Verdict::No_Reply, 0).text,
               Box_Icon::Error);
    const auto t = instrument.transcript();
    // At least five seconds pass between the last command and the end of the run, so the silence
    // is waited out before the verdict.
    EXPECT_GE(Clock::now() - t.back().received, 5s);
}

TEST_F(DeviceTestCommand, AVanishingPortEndsTheTestOnce)
{
    sim::Scenario unplugged;
    // The port disappears at the second "M", leaving seven test commands. Exactly three boxes show
    // the failure is reported once.
    unplugged.on("M", 2).vanish();
    sim::Simulated_Instrument instrument(unplugged);
    Sim_Ports ports({&instrument});

    const Run r = run();

    const Commands all = full_test();
    const Commands expected(all.begin(), all.begin() + 7);  // up to the second "M"
    EXPECT_EQ(instrument.commands(), with_search(expected));
    ASSERT_EQ(r.boxes.size(), 3u);
    EXPECT_EQ(r.boxes[2].text, verdict_box(Test_Verdict::No_Reply, 0).text);
}

TEST_F(DeviceTestCommand, ClosingTheWindowStopsTheTestAtOnce)
{
    sim::Scenario slow;
    // G1's reply is held back 30 s, and the window is closed as soon as G1 has been sent. It must
    // then end within 1.5 s, long before that reply.
    slow.on("G1").delay(30s);
    sim::Simulated_Instrument instrument(slow);
    Sim_Ports ports({&instrument});

    const Run r = run([&] {
        const Commands c = instrument.commands();
        return !c.empty() && c.back() == "G1";
    });

    EXPECT_LT(r.closing, 1500ms);
    ASSERT_EQ(r.boxes.size(), 2u);  // no verdict
    Commands expected = full_test();
    expected.resize(expected.size() - 2);  // neither "G2" nor "G"
    EXPECT_EQ(instrument.commands(), with_search(expected));
}

TEST_F(DeviceTestCommand, APortThatCannotBeOpenedMeansNoInstrument)
{
    Sim_Ports ports(Sim_Ports::none());
    // With no simulated ports, port 399 cannot be opened. The window, shown directly without a
    // search, gives the tube warning, then the not-found box, and ends hidden with no thread left.
    Com_Port = 399;
    TForm_Testing window(form.get());
    Dialog_Script script;
    script.answer(Dialog_Script::Modal_Answer([](QDialog& d) { return d.exec(); })).answer(IDOK).answer(IDOK);
    Show_Modal(window);
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[1].text, Remove_Tubes_Ru);
    EXPECT_EQ(script.shown()[2].text, "Внимание! Прибор не найден!");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Testing_Thread == nullptr);
}
