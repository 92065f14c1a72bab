// The service console against the simulated instrument: opening, command
// buttons, measuring cycles with their exact transcripts, the threshold
// check with its report, closing during a cycle, and a USB-serial port that
// drops.
#include "console_fixture.h"
#include "file_size_limit.h"
#include "platform/text/cp1251.h"
#include "platform/files/file_io.h"
#include "service/self_testing.h"
#include "service/testing_form.h"
#include "tests/sim_usb_port.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

// The commands of a measuring cycle after its identity and parameter
// questions: the start, the positions, the way back and the motor off.
Commands cycle_body(const std::vector<int>& steps, int offset)
{
    // Every cycle opens with the same four commands, the last moving by the offset. Each position
    // then adds a measurement "M" and a move by that position's steps, and the cycle closes by
    // moving back by the negated offset and sending "F". For example, cycle_body({66, 66, 66}, 5)
    // yields S 0, S 10, B, S 5, M, S 66, M, S 66, M, S 66, S -5, F, which is twelve commands.
    Commands c = {"S 0", "S 10", "B", "S " + std::to_string(offset)};
    for (int step : steps) {
        c.push_back("M");
        c.push_back("S " + std::to_string(step));
    }
    // An offset of 0 negates to 0, so the way back is "S 0", the same text as the cycle's first
    // command.
    c.push_back("S " + std::to_string(-offset));
    c.push_back("F");
    return c;
}

// Concatenates the parts in the given order, so an expected transcript reads as questions before
// the cycle, the cycle body, then the questions after it.
Commands joined(std::initializer_list<Commands> parts)
{
    Commands all;
    for (const Commands& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// Each case opens a fresh console against the same instrument. With Com_Port -1 the first listed
// port is chosen. With 301 listed second, item 1 is selected. Com_Port must end at 301 in every
// case.
TEST_F(Service_Console, OpensThePortItChoosesAndShowsTheInstrument)
{
    start_instrument();
    const struct {
        int com_port;
        QStringList listed;
        int selected;
    } cases[] = {
        {-1, {"COM301", "COM302"}, 0},
        {301, {"COM302", "COM301"}, 1},
        {301, {"COM305", "COM306"}, 0},  // not listed: item 0 is shown, 301 is opened
    };
    for (const auto& c : cases) {
        Com_Port = c.com_port;
        Com_List = c.listed;
        const std::size_t before = instrument->commands().size();
        // The instrument outlives each console, so its transcript keeps growing; waiting for
        // before + 3 waits for this console's own three opening questions rather than counting
        // earlier ones.
        open_console(before + 3);
        EXPECT_EQ(Com_Port, 301);
        EXPECT_EQ(console->Com_port_List->currentIndex(), c.selected);
        EXPECT_TRUE(console->Comm.PortOpen());
        const Commands all = instrument->commands();
        EXPECT_EQ(Commands(all.begin() + std::ptrdiff_t(before), all.end()), (Commands{"X", "V", "v"}));
        EXPECT_EQ(console->StatusBar->Panel_Text(0), "ZUNA V4.4");
        EXPECT_EQ(console->StatusBar->Panel_Text(3), "SN00001");
        EXPECT_EQ(console->windowTitle(), "Диагностика ");
        // Each case's console is destroyed before the next is built, so only one console holds the
        // port at a time.
        console.reset();
    }
    // With Language 1 the console is only built and never shown, and only its English texts are
    // compared, exactly as they stand.
    Language = 1;
    console = std::make_unique<TForm1>(nullptr);
    EXPECT_EQ(console->windowTitle(), "Diagnostics ");
    EXPECT_EQ(console->Cmd[17]->text(), "Number of Devcie");
    EXPECT_EQ(console->Stop->text(), "Exit");
}

// Builds the console and the two testing windows without showing them. Each must own at least one
// QTimer, and every QTimer it owns must use Qt::PreciseTimer; a failure names the window and the
// timer's interval.
TEST(ServiceTimers, EveryTimerThatPacesTheInstrumentIsPrecise)
{
    TForm1 console(nullptr);
    TForm_Testing testing(nullptr);
    TForm_SelfTesting self_test(nullptr);
    for (QDialog* window : std::initializer_list<QDialog*>{&console, &testing, &self_test}) {
        const QList<QTimer*> timers = window->findChildren<QTimer*>();
        EXPECT_FALSE(timers.isEmpty()) << window->objectName().toStdString();
        for (const QTimer* timer : timers)
            EXPECT_EQ(timer->timerType(), Qt::PreciseTimer)
                << window->objectName().toStdString() << ": a timer of " << timer->interval() << " ms";
    }
}

TEST_F(Service_Console, WithoutAPortEveryCommandFailsUntilAPortOpens)
{
    // Runs once in Russian (0) and once in English (1). No port exists and none is listed, so
    // showing the console fails to open one and sets Port_Error to 1.
    for (const int language : {0, 1}) {
        Language = language;
        // Declared before the console, so at the end of each pass the console is destroyed first,
        // while the empty port set is still in force.
        Sim_Ports none(Sim_Ports::none());
        Com_Port = -1;
        Com_List.clear();
        Dialog_Script script;
        // Two answers: one for the port message raised while the console is shown, and one for the
        // message when command 0 gets no answer; exactly two boxes are expected.
        script.answer(IDOK).answer(IDOK);
        TForm1 console(nullptr);
        console.show();
        serve_for(200ms);
        EXPECT_EQ(Port_Error, 1);
        console.Cmd_Click(0);
        ASSERT_EQ(script.shown().size(), 2u);
        if (language == 0) {
            EXPECT_EQ(script.shown()[0].text,
                      "Внимание!  Указанный COM порт либо отсутствует, либо занят другим приложением.");
            EXPECT_EQ(script.shown()[0].caption, "Ошибка связи");
            EXPECT_EQ(script.shown()[1].text, "Прибор не отвечает на команду!");
            EXPECT_EQ(script.shown()[1].caption, "Ошибка связи");
        } else {
            EXPECT_EQ(script.shown()[0].kind, Box_Kind::Dialog);
            EXPECT_EQ(script.shown()[0].text, "Attention!  Specified COM port is absent or occupied other application.");
            EXPECT_EQ(script.shown()[1].text, "Device does not answer commands!");
            EXPECT_EQ(script.shown()[1].caption, "Error");
        }
        EXPECT_EQ(script.shown()[1].icon, Box_Icon::Error);
        EXPECT_TRUE(console.tmp->isChecked());
    }
    // The next console, on a port that opens, works.
    Language = 0;
    // A listed simulated instrument then lets a new console open its port. Port_Error returns to
    // 0, and command 0 sends only "V" past the opening questions.
    start_instrument();
    Com_Port = Sim_Ports::first_com;
    open_console();
    EXPECT_EQ(Port_Error, 0);
    console->Cmd_Click(0);
    EXPECT_EQ(heard(), Commands{"V"});
}

TEST_F(Service_Console, CommandButtonsSendTheirCommandsAndShowTheReplies)
{
    // Each tube reading lights a single channel, at positions 1, 4, 7 and 10, so every channel's
    // value and bar can be told apart after one measurement.
    sim::Scenario scenario;
    scenario.profile.device_parameters = {2900, 2800, 2700, 2600, 2500, 2400};
    scenario.profile.dark = {11, 12, 13, 14};
    scenario.tubes[1] = {300, 0, 0, 0};
    scenario.tubes[4] = {0, 401, 0, 0};   // Hex looks three positions ahead
    scenario.tubes[7] = {0, 0, 502, 0};
    scenario.tubes[10] = {0, 0, 0, 603};
    start_instrument(scenario);
    open_console();
    // These edits feed the commands in the table: Step gives "S 4", From and To give "T 1 12", and
    // the two percent fields give "W 98 5".
    console->Step_Value->setText("4");
    console->From_Value->setText("1");
    console->To_Value->setText("12");
    console->Percent_Value->setText("98");
    console->Percent_Protocol->setText("5");

    const struct {
        int button;
        const char* command;
        const char* shown;
    } cases[] = {
        {0, "V", ">V ZUNA V4.4 SN00001 1"},
        {17, "v", ">v SN00001 2900 2800 2700 2600 2500 2400 11 12 13 14"},
        {8, "T 1 12", ">T 1 12"},
        {9, "W 98 5", ">W 98 5"},
        {2, "S 4", ">S 4 1"},
        {3, "M", ">M 300 0 401 0 502 0 603 0"},
        {13, "X", ">X"},
    };
    // Each click must put its command last in the transcript, show it in Command_Line, and end the
    // log with ">" followed by the instrument's reply.
    for (const auto& c : cases) {
        Link_Error = 1;  // every button clears it first
        console->Cmd[size_t(c.button)]->click();
        EXPECT_EQ(heard().back(), c.command);
        EXPECT_EQ(console->Command_Line->text(), c.command);
        EXPECT_TRUE(console->Memo1->toPlainText().endsWith(c.shown)) << console->Memo1->toPlainText().toStdString();
        EXPECT_TRUE(console->tmp->isChecked()) << c.command;
    }
    // The replies are stored: V yields version 4.4, v the six parameters and four dark values, and
    // M, with every multiplier 1, the channel amplitudes. Each channel's pair of numbers becomes
    // one value, so 300 and 0 give 300.
    EXPECT_EQ(Device_Version.get(), "4.4");
    EXPECT_EQ(Console_Device_Params, (std::array<int64_t, 6>{2900, 2800, 2700, 2600, 2500, 2400}));
    EXPECT_EQ(Console_Dark_Values, (std::array<int64_t, 4>{11, 12, 13, 14}));
    EXPECT_EQ(console->Fam->text(), "300");
    EXPECT_EQ(console->Hex->text(), "401");
    EXPECT_EQ(console->Cy5->text(), "603");
    // Hex's first measurement of a pass lands three positions past Fam's position 1, at position
    // 4.
    EXPECT_EQ(console->Chart1->Bars()[1][4], 401) << "the first measurement of a pass";
    EXPECT_EQ(console->Step_Value->text(), "4");

    // Enter in the log measures, a blank steps; not while a cycle runs.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent blank(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // Enter sends "M" and the blank sends a move by Step_Value, "S 4". Once Control is disabled,
    // Enter sends nothing, so the last two commands heard stay "M", "S 4".
    QCoreApplication::sendEvent(console->Memo1, &enter);
    QCoreApplication::sendEvent(console->Memo1, &blank);
    console->Control->setEnabled(false);
    QCoreApplication::sendEvent(console->Memo1, &enter);
    const Commands all = heard();
    EXPECT_EQ(Commands(all.end() - 2, all.end()), (Commands{"M", "S 4"}));
    EXPECT_TRUE(console->Memo1->toPlainText().endsWith(">S 4 1"));
}

// For twelve positions, 200 steps give 17, 16, 17 repeated four times. These are the differences
// of 200·k/12 rounded to whole steps, and they sum to exactly 200. The three even steps of 66 make
// 198 in all.
TEST_F(Service_Console, MeasuringCycleSendsItsExactTranscript)
{
    const struct {
        const char* identity;
        const char* positions;
        const char* steps;
        const char* offset;
        Commands expected;
    } cases[] = {
        {"ZUNA V4.4", "12", "200", "0",
         joined({{"V", "V", "v"}, cycle_body({17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17}, 0), {"V", "v"}})},
        // The first model steps evenly: 200 / 3; it names no version, so the
        // worker asks who it is before every cycle.
        {"ZUNA V3.0", "3", "200", "5", joined({{"V", "V"}, cycle_body({66, 66, 66}, 5), {"V", "v"}})},
        // More positions than the carousel and the chart hold: twelve.
        {"ZUNA V3.3", "20", "200", "0",
         joined({{"V", "V", "v"}, cycle_body({17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17}, 0), {"V", "v"}})},
    };
    // Each identity gets a fresh instrument and console. Tube 1 reads 9000 on Fam and 3000 on Hex,
    // the values the bar checks below start from.
    for (const auto& c : cases) {
        sim::Scenario scenario;
        scenario.profile = sim::profile(c.identity);
        scenario.tubes[1] = {9000, 3000, 0, 0};
        start_instrument(scenario);
        open_console();
        console->N_Pump->setText(c.positions);
        console->N_Steps->setText(c.steps);
        console->Offset->setText(c.offset);
        Dialog_Script script;
        // One answer, for the end-of-cycle message; the wait below needs exactly that box shown
        // and the worker idle.
        script.answer(IDOK);
        console->Cycle_->click();
        // The click disables Control at once, before any command has been served.
        EXPECT_FALSE(console->Control->isEnabled());
        ASSERT_TRUE(serve_until([&] { return script.shown().size() == 1 && worker_idle(); }, 20s)) << c.identity;

        EXPECT_EQ(heard(), c.expected) << c.identity;
        EXPECT_EQ(script.shown()[0].kind, Box_Kind::Plain);
        EXPECT_EQ(script.shown()[0].text, "Цикл измерения завершён!");
        EXPECT_FALSE(console->Cycle_->isChecked());
        EXPECT_TRUE(console->Control->isEnabled());
        // The V3.0 identity sets Positioning_Mode to 0; the other identities leave it at 1.
        EXPECT_EQ(Positioning_Mode, c.identity == std::string("ZUNA V3.0") ? 0 : 1);
        const Bar_Table& bars = console->Chart1->Bars();
        if (c.identity == std::string("ZUNA V4.4")) {
            // Tube 1 without the neighbours' cross-talk (parameters 3000).
            EXPECT_EQ(bars[0][1], 8999);
            EXPECT_EQ(bars[1][1], 2997);
        } else if (c.identity == std::string("ZUNA V3.0")) {
            EXPECT_EQ(bars[0][1], 9000) << "the first model's readings stay as measured";
        }
        // Torn down in the fixture's order, console before ports before instrument, ahead of the
        // next identity's instrument.
        console.reset();
        ports.reset();
        instrument.reset();
    }
}

// sts_cycle makes the cycle repeat without messages. Three "F" commands prove that at least three
// cycles ran, and the script's single answer stays unused while repetition is on.
TEST_F(Service_Console, CycleRunsAgainAndAgainWhenAskedToWithoutMessages)
{
    start_instrument();
    open_console();
    console->N_Pump->setText("1");
    console->sts_cycle->setChecked(true);
    Dialog_Script script;
    script.answer(IDOK);
    console->Cycle_->click();
    const auto finished = [&] {
        const Commands all = heard();
        return std::count(all.begin(), all.end(), "F");
    };
    ASSERT_TRUE(serve_until([&] { return finished() >= 3; }, 15s));
    EXPECT_TRUE(script.shown().empty());
    console->sts_cycle->setChecked(false);
    // The cycle running then ends with the usual message, and no other follows.
    ASSERT_TRUE(serve_until([&] { return worker_idle() && console->Control->isEnabled(); }, 10s));
    // The extra 400 ms shows that no further cycle starts; at most one box, the usual end message,
    // may appear.
    serve_for(400ms);
    EXPECT_TRUE(worker_idle());
    ASSERT_LE(script.shown().size(), 1u);
    for (const Shown_Box& box : script.shown())
        EXPECT_EQ(box.text, "Цикл измерения завершён!");
}

TEST_F(Service_Console, ThresholdCheckMeasuresBlankAndReferenceAndWritesItsReport)
{
    // Blank readings alternate 1010/990 on Fam and 505/495 on Hex, so their means are 1000 and
    // 500. The Fam reference alternates 2010/1990, for a mean of 2000.
    sim::Scenario scenario;
    scenario.profile = sim::profile("ZUNA V3.3");
    scenario.profile.serial = "SN_77";
    // The simulated instrument reads the next twelve tubes in the second cycle.
    for (int p = 1; p <= 12; ++p) {
        scenario.tubes[p] = {p % 2 ? 1010 : 990, p % 2 ? 505 : 495, 0, 0};  // blank
        scenario.tubes[12 + p] = {p % 2 ? 2010 : 1990, 0, 0, 0};            // Fam reference
    }
    start_instrument(scenario);
    open_console();
    QTemporaryDir dir;
    const QString report = dir.path() + "/Threshold_SN_77.dat";
    QString fam, hex, rox, cy5, seconds;
    bool greyed = false;

    // Seven boxes in order: the blank prompt, blank done, the Fam reference prompt, its cycle
    // done, the cancelled Hex prompt, the check form itself, and the save dialog answered with the
    // report path.
    Dialog_Script script;
    script.answer(IDOK)       // the blank tubes are in
        .answer(IDOK)         // blank cycle done: go on
        .answer(IDOK)         // Fam reference in
        .answer(IDOK)         // its cycle done: go on
        .answer(IDCANCEL)     // no Hex reference
        .answer([&](QDialog& dialog) {
            // The check form's fields are read before saving; Button_SaveClick raises the save
            // dialog that takes the last answer, report.
            auto& check = static_cast<TForm_Check&>(dialog);
            fam = check.fam_value->text();
            hex = check.hex_value->text();
            rox = check.rox_value->text();
            cy5 = check.cy5_value->text();
            seconds = check.FullTime->text();
            greyed = !check.Label3->isEnabled() && !check.Label4->isEnabled();
            check.Button_SaveClick();
            return int(QDialog::Accepted);
        })
        .answer(report);
    console->Test_Button->click();
    // Waits until every scripted answer is used and the worker is idle, allowing 40 s for two
    // measuring cycles.
    ASSERT_TRUE(serve_until([&] { return script.answers_left() == 0 && worker_idle(); }, 40s));

    const std::vector<Shown_Box>& shown = script.shown();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].caption, "Порог чувствительности канала Fam ");
    EXPECT_EQ(shown[0].text, "Установите в прибор пробирки с раствором холостой пробы(дистил.вода),\r\n закройте "
                             "крышку и проведите цикл детекции... ");
    EXPECT_EQ(shown[0].buttons, (QStringList{"OK", "Отмена"}));
    EXPECT_EQ(shown[1].caption, "");
    EXPECT_TRUE(shown[1].text.startsWith("Цикл измерения завершён и Вы можете перейти"));
    EXPECT_EQ(shown[2].caption, "Порог чувствительности канала Fam ");
    EXPECT_EQ(shown[2].text, "Установите в прибор пробирки с эталонным раствором (0.001 пкмоль/мкл)\r\n"
                             "красителя Fam ,  закройте крышку и проведите цикл детекции... ");
    EXPECT_EQ(shown[4].caption, "Порог чувствительности канала Hex ");
    EXPECT_EQ(shown[5].kind, Box_Kind::Modal);
    EXPECT_EQ(shown[6].kind, Box_Kind::Save_File);

    // Fam: reference mean 2000; Hex: no reference, its mean counts as 1.
    EXPECT_EQ(fam, "0.0005");
    EXPECT_EQ(hex, "0.5157");
    EXPECT_EQ(rox, "");
    EXPECT_EQ(cy5, "");
    EXPECT_TRUE(greyed);
    EXPECT_NEAR(Check_Threshold[0], 1044.3129367526, 1e-6);
    EXPECT_NEAR(Check_Threshold[1], 515.6669890360, 1e-6);
    EXPECT_FALSE(console->Test_Button->isChecked());
    EXPECT_TRUE(console->Control->isEnabled());

    const Commands all = heard();
    // Only two cycles ran, because the cancelled Hex prompt starts none.
    EXPECT_EQ(std::count(all.begin(), all.end(), "F"), 2) << "the blank cycle and the Fam reference";
    EXPECT_EQ(all.back(), "V") << "the serial number came with the identity";
    // The report is decoded from CP1251. Its lines end in CR LF, its cycle time is the one the
    // check form showed, and its tail lists the four channels tab-indented.
    const QString text = from_cp1251(*read_whole_file(report));
    EXPECT_TRUE(text.startsWith("\r\nОпределение порогов чувствительности по каналам флуоресценции:\r\n\r\n"
                                " Прибор: SN_77\r\n Дата: "));
    EXPECT_TRUE(text.contains(" Время цикла детекции: " + seconds + " сек.\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n\r\n\r\n\tFam = 0.0005\r\n\tHex = 0.5157\r\n\tRox = \r\n\tCy5 = "));
}

// Answering Cancel when the blank cycle is done measures it again, and Control must stay disabled
// throughout that repeated cycle.
TEST_F(Service_Console, CycleMeasuredAgainKeepsTheCommandsLocked)
{
    sim::Scenario scenario;
    scenario.profile = sim::profile("ZUNA V3.3");
    start_instrument(scenario);
    open_console();
    console->N_Pump->setText("3");
    Dialog_Script script;
    script.answer(IDOK)        // the blank tubes are in
        .answer(IDCANCEL)      // blank cycle done: measure it again
        .answer(IDOK)          // the second one done: go on
        .answer(IDCANCEL)      // no Fam reference
        .answer(IDCANCEL)      // no Hex reference
        .answer([](QDialog&) { return int(QDialog::Rejected); });
    console->Test_Button->click();

    const auto cycles_done = [&] {
        const Commands all = heard();
        return std::count(all.begin(), all.end(), "F");
    };
    int looked = 0, unlocked = 0;
    ASSERT_TRUE(serve_until(
        [&] {
            // This holds while the repeated blank cycle runs: one "F" has been heard and the
            // second box is already answered. Each poll counts whether Control was open.
            if (cycles_done() == 1 && script.shown().size() == 2) {
                ++looked;
                unlocked += console->Control->isEnabled();
                if (looked == 1) {
                    // A position toggle pressed meanwhile starts nothing and unlocks nothing.
                    console->Continue_cmd->click();
                    // The toggle is clicked only on the first such poll and must spring back
                    // unchecked without unlocking Control.
                    EXPECT_FALSE(console->Continue_cmd->isChecked());
                    unlocked += console->Control->isEnabled();
                }
            }
            return script.answers_left() == 0 && worker_idle();
        },
        30s));
    // Two cycles in all, both of them blank measurements.
    EXPECT_EQ(cycles_done(), 2);
    EXPECT_GT(looked, 0);
    EXPECT_EQ(unlocked, 0) << "the commands were open while the cycle was measured again";
    EXPECT_TRUE(console->Control->isEnabled()) << "once the check is over";
}

TEST_F(Service_Console, ThresholdCheckCancelledAtItsPromptStartsNothing)
{
    // The single Cancel answers the first prompt. After 300 ms no command has been sent,
    // Test_Button is released and Control is enabled.
    start_instrument();
    open_console();
    Dialog_Script script;
    script.answer(IDCANCEL);
    console->Test_Button->click();
    serve_for(300ms);
    EXPECT_FALSE(console->Test_Button->isChecked());
    EXPECT_TRUE(console->Control->isEnabled());
    EXPECT_TRUE(heard().empty());
}

TEST_F(Service_Console, ReportFindsTheSerialNumberWhereTheInstrumentGivesIt)
{
    QTemporaryDir dir;
    // Three ways to the serial. V3.3 names it in the identity, so only "V" is asked. A V4.4
    // identity reply without it also asks "v", and the serial comes from there. With Port_Error
    // set, nothing is asked and the serial line stays empty.
    const struct {
        const char* identity;
        const char* identity_reply;  // in place of the usual one, when given
        uint8_t port_error;
        const char* serial;
        Commands asked;
    } cases[] = {
        {"ZUNA V3.3", nullptr, 0, "SN_0042", {"V"}},
        {"ZUNA V4.4", "V ZUNA V4.4 1", 0, "SN_0042", {"V", "v"}},
        {"ZUNA V4.4", "V ZUNA V4.4 1", 1, "", {}},
    };
    for (const auto& c : cases) {
        sim::Scenario scenario;
        scenario.profile = sim::profile(c.identity);
        scenario.profile.serial = "SN_0042";
        if (c.identity_reply)
            scenario.on("V", 2).reply(c.identity_reply);
        start_instrument(scenario);
        open_console();
        Port_Error = c.port_error;
        const QString path = dir.path() + "/report.dat";
        Dialog_Script script;
        script.answer(path);
        // Saving straight from Form_Check runs no threshold check first, so only the report's own
        // questions are heard.
        Form_Check->FullTime->setText("7");
        Form_Check->Button_SaveClick();
        EXPECT_EQ(heard(), c.asked) << c.identity;
        // value_or gives an empty text when no file was written, so a missing file fails the
        // contains check instead of stopping the test.
        const QString text = from_cp1251(read_whole_file(path).value_or(QByteArray()));
        EXPECT_TRUE(text.contains(QString("\r\n Прибор: %1\r\n").arg(c.serial))) << text.toStdString();
        console.reset();
    }

    // A report that cannot be written says so.
    start_instrument();
    open_console();
    Dialog_Script script;
    // The path's folder does not exist, so the save fails; the second answer closes the error box
    // that follows the save dialog.
    script.answer(dir.path() + "/no such folder/report.dat").answer(IDOK);
    Form_Check->Button_SaveClick();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_TRUE(script.shown()[1].text.startsWith("Не удалось записать файл"));
    EXPECT_EQ(script.shown()[1].icon, Box_Icon::Error);

    // A report refused part-way, as on a full disk, says so and keeps the old one.
    const QString kept = dir.path() + "/kept.dat";
    QFile old_report(kept);
    ASSERT_TRUE(old_report.open(QIODevice::WriteOnly));
    old_report.write("old report");
    old_report.close();
    Dialog_Script full_disk_script;
    full_disk_script.answer(kept).answer(IDOK);
    {
        // The limit lasts only for this block. The new report, far longer than 16 bytes, is
        // refused part-way, and the earlier content must survive unchanged.
        File_Size_Limit full_disk(16);
        Form_Check->Button_SaveClick();
    }
    ASSERT_EQ(full_disk_script.shown().size(), 2u);
    EXPECT_EQ(full_disk_script.shown()[1].text, "Не удалось записать файл\r\n" + kept);
    EXPECT_EQ(read_whole_file(kept), QByteArray("old report"));
}

TEST_F(Service_Console, ClosingDuringACycleStopsItAtOnce)
{
    // Both the single cycle and continuous measurement are closed after at least eight commands.
    // Closing must return within 500 ms, close the port, clear Form_Check, and leave the
    // instrument hearing nothing more in the next 500 ms.
    for (const bool continuous : {false, true}) {
        start_instrument();
        open_console();
        (continuous ? console->Continue_cmd : console->Cycle_)->click();
        ASSERT_TRUE(serve_until([&] { return heard().size() >= 8; }, 10s));

        const auto start = std::chrono::steady_clock::now();
        console->close();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
        EXPECT_FALSE(console->isVisible());
        EXPECT_FALSE(console->Comm.PortOpen());
        EXPECT_EQ(Form_Check, nullptr);
        const std::size_t heard_at_close = instrument->commands().size();
        serve_for(500ms);
        EXPECT_EQ(instrument->commands().size(), heard_at_close);
        console.reset();
    }
}

TEST_F(Service_Console, RefusedPositionToggleChangesNothing)
{
    // Clicks each position toggle in turn; a refused toggle must end unchecked, leave Cycle_Mode
    // at 0, and leave Control as it was.
    const auto press_every_toggle = [&](const char* when) {
        const bool unlocked = console->Control->isEnabled();
        for (QToolButton* toggle : {console->Continue_cmd, console->Search_Position, console->Step_Position}) {
            toggle->click();
            EXPECT_FALSE(toggle->isChecked()) << when;
            EXPECT_EQ(console->Inputs.Cycle_Mode, 0) << when;
            EXPECT_EQ(console->Control->isEnabled(), unlocked) << when;
        }
    };

    // The cycle's toggle down, no cycle started: nothing is sent.
    start_instrument();
    open_console();
    // setChecked changes only the toggle's state, unlike click, so no cycle starts and the
    // instrument hears nothing.
    console->Cycle_->setChecked(true);
    press_every_toggle("toggle down");
    serve_for(300ms);
    EXPECT_TRUE(heard().empty());
    console.reset();
    ports.reset();
    instrument.reset();

    // A cycle measuring: it ends as the cycle it is, and as an ordinary cycle ends.
    start_instrument();
    open_console();
    console->N_Pump->setText("3");
    Dialog_Script script;
    script.answer(IDOK);
    console->Cycle_->click();
    // The first six commands past the opening are V, V, v, S 0, S 10, B, so the cycle is under way
    // when the toggles are pressed.
    ASSERT_TRUE(serve_until([&] { return heard().size() >= 6; }, 10s));
    press_every_toggle("measuring");
    ASSERT_TRUE(serve_until([&] { return script.shown().size() == 1 && worker_idle(); }, 20s));
    EXPECT_EQ(script.shown()[0].text, "Цикл измерения завершён!");
    // Three positions take the first three steps of the twelve-position pattern, 17, 16 and 17,
    // and the refused toggles leave the transcript exactly that of a plain cycle.
    EXPECT_EQ(heard(), joined({{"V", "V", "v"}, cycle_body({17, 16, 17}, 0), {"V", "v"}}));
    EXPECT_EQ(console->Inputs.Cycle_Mode, 0);
    EXPECT_FALSE(console->Cycle_->isChecked());
    EXPECT_TRUE(console->Control->isEnabled());
}

TEST_F(Service_Console, MeasurementAroundThePositionerScansAndComesBack)
{
    start_instrument();
    open_console();
    // A width of 2 makes the first pass start two steps back and measure five positions one step
    // apart, -2 to 2, then return five steps. The second pass repeats M, S 1 until the toggle is
    // released.
    console->Edit_StepPosition->setText("2");
    console->Step_Position->click();
    EXPECT_FALSE(console->Control->isEnabled());
    // The identity, the first pass, and a pair of the second.
    ASSERT_TRUE(serve_until([&] { return heard().size() >= 17; }, 15s));
    console->Step_Position->click();  // released: the scan ends early and steps back as far as it went
    // Releasing unlocks Control at once, before the worker has finished stepping back.
    EXPECT_TRUE(console->Control->isEnabled());
    ASSERT_TRUE(serve_until([&] { return worker_idle(); }, 10s));

    const Commands h = heard();
    // The transcript is V, the random start, thirteen first-pass commands at indices 2 to 14, then
    // M, S 1 pairs from index 15, and one final step back.
    ASSERT_GE(h.size(), 18u);
    EXPECT_EQ(h[0], "V");
    EXPECT_EQ(h[1].substr(0, 2), "S ") << "first a random start";
    const int start = std::stoi(h[1].substr(2));
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 49);
    const Commands first_pass = {"B", "S -2", "M", "S 1", "M", "S 1", "M", "S 1", "M", "S 1", "M", "S 1", "S -5"};
    EXPECT_EQ(Commands(h.begin() + 2, h.begin() + 15), first_pass);
    int taken = 0;
    // Walks the pairs up to, but not including, the last command, counting one-step moves; the
    // final command must step back by that count.
    for (auto c = h.begin() + 15; c < h.end() - 1; c += 2) {
        EXPECT_EQ(*c, "M");
        EXPECT_EQ(*(c + 1), "S 1");
        ++taken;
    }
    EXPECT_GE(taken, 1);
    EXPECT_EQ(h.back(), "S -" + std::to_string(taken));
}

TEST_F(Service_Console, ResetOpensThePortAgainAndFindsThePositioner)
{
    start_instrument();
    open_console();
    // Button2 clears Port_Error, reopens the port and sends only "B".
    Port_Error = 1;
    console->Button2->click();
    EXPECT_EQ(heard(), Commands{"B"});
    EXPECT_TRUE(console->Comm.PortOpen());
    EXPECT_EQ(Port_Error, 0);
}

TEST_F(Service_Console, UsbPortThatComesBackIsOpenedAgainWithoutAMessage)
{
    // The console's only port is the USB adapter's. The instrument is unplugged and vanishes
    // during continuous measurement, and a new one is plugged in 700 ms later. It must hear "B"
    // and then measurements, with the toggle still down and no box raised.
    Sim_Usb_Port usb;
    Com_List = {"COM101"};
    Com_Port = Sim_Usb_Port::com;
    start_instrument({}, false);
    usb.plug(*instrument);
    open_console();
    console->Continue_cmd->click();
    ASSERT_TRUE(serve_until([&] { return heard().size() >= 3; }, 5s));

    usb.unplug();
    instrument->vanish();
    serve_for(700ms);
    sim::Simulated_Instrument back;
    usb.plug(back);
    ASSERT_TRUE(serve_until([&] { return back.commands().size() >= 3; }, 5s));
    const Commands after = back.commands();
    EXPECT_EQ(Commands(after.begin(), after.begin() + 3), (Commands{"B", "M", "M"}));
    EXPECT_TRUE(console->Continue_cmd->isChecked());

    console->Continue_cmd->click();
    ASSERT_TRUE(serve_until([&] { return worker_idle(); }, 5s));
    EXPECT_TRUE(console->Control->isEnabled());
    console.reset();  // closes the port before the adapter's files go
}

TEST_F(Service_Console, UsbPortThatStaysAwayStopsTheMeasurementWithOneMessage)
{
    // With the instrument gone for good, the measurement stops only after the port has been
    // awaited between 10 and 12 s, with a single no-answer box; 500 ms more bring no second box.
    Sim_Usb_Port usb;
    Com_List = {"COM101"};
    Com_Port = Sim_Usb_Port::com;
    start_instrument({}, false);
    usb.plug(*instrument);
    open_console();
    Dialog_Script script;
    script.answer(IDOK);
    console->Continue_cmd->click();
    ASSERT_TRUE(serve_until([&] { return heard().size() >= 2; }, 5s));

    const auto dropped = std::chrono::steady_clock::now();
    usb.unplug();
    instrument->vanish();
    ASSERT_TRUE(serve_until([&] { return script.shown().size() == 1 && worker_idle(); }, 15s));
    const auto took = std::chrono::steady_clock::now() - dropped;
    EXPECT_GE(took, 10s) << "the port is awaited ten seconds";
    EXPECT_LT(took, 12s);
    EXPECT_EQ(script.shown()[0].text, "Прибор не отвечает на команду!");
    EXPECT_EQ(script.shown()[0].caption, "Ошибка связи");
    EXPECT_FALSE(console->Continue_cmd->isChecked());
    EXPECT_TRUE(console->Control->isEnabled());
    serve_for(500ms);
    EXPECT_EQ(script.shown().size(), 1u);
    console.reset();
}
