// Measure and device diagnostics: the search, the link check and every
// message on the way, in both languages, against simulated instruments.
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "run/search_device.h"
#include "run/search_window.h"
#include "tests/sim_ports.h"

#include <QDialog>

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

namespace {

// Expected texts of the bad-link warning in both languages, shared by the measure and diagnostics
// tests.
const QString Bad_Link_Ru = "Проблемы с USB-соединением! Возможны некорректные результаты!";
const QString Bad_Link_Caption_Ru = "Ошибка USB-соединения!";
const QString Bad_Link_En = "Bad USB-connection! Possible incorrect result!";
const QString Bad_Link_Caption_En = "Mistake of the USB-connection!";
const QString Test_Button = QStringLiteral("&\u0422ECT");  // Cyrillic Te, then Latin letters

class SearchCommands : public Main_Form_Test {
protected:
    // Each test starts with no known ports, no device found and Russian texts, because the search
    // and the boxes read these globals.
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        Com_List.clear();
        Device_Found = 0;
        Language = 0;
    }
    // Every path must leave MSComm closed. Com_Port and Language are reset so the next test does
    // not inherit them.
    void TearDown() override
    {
        EXPECT_FALSE(MSComm.PortOpen());
        Com_Port = -1;
        Language = 0;
        Main_Form_Test::TearDown();
    }

    // Marks the protocol as made by the new-protocol dialog and not loaded from a file, which is
    // the state Measure requires before it searches.
    void created_protocol()
    {
        Protocol_Created = 1;
        From_File = 0;
        form->Protocol_label->setText(" 1234 ");
    }

    // Answers the next modal window, noting its class and whether the wait
    // window was hidden by then.
    Dialog_Script::Modal_Answer window(QStringList& opened)
    {
        // The lambda holds opened by reference, so the list must outlive the script's use of the
        // answer. It also checks that the wait window was hidden before any modal window opened,
        // then accepts that window.
        return [&opened](QDialog& dialog) {
            opened << dialog.objectName();
            EXPECT_TRUE(!Form_SearchDevice || !Form_SearchDevice->isVisible());
            return int(QDialog::Accepted);
        };
    }
};

// Compares all five recorded properties of a shown box.
void expect_box(const Shown_Box& box, Box_Kind kind, const QString& caption, const QString& text,
                const QStringList& buttons, Box_Icon icon)
{
    EXPECT_EQ(box.kind, kind);
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, buttons);
    EXPECT_EQ(box.icon, icon);
}

} // namespace

TEST_F(SearchCommands, MeasureRefusesAProtocolNotMadeByTheNewProtocolDialog)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});
    struct Case {
        uint8_t created, from_file;
        int language;
    };
    // Three refusals: no protocol, a created protocol that came from a file, and no protocol in
    // English. Russian uses an application box, English a dialog box.
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{0, 0, 1}}) {
        Protocol_Created = c.created;
        From_File = c.from_file;
        Language = c.language;
        form->Protocol_label->setText(" 1234 ");
        Dialog_Script script;
        form->Measure_submenuClick();

        ASSERT_EQ(script.shown().size(), 1u);
        if (c.language == 0)
            expect_box(script.shown()[0], Box_Kind::Application, "Внимание", "Не создан протокол измерений!",
                       {"OK"}, Box_Icon::Warning);
        else
            expect_box(script.shown()[0], Box_Kind::Dialog, "Warning", "Protocol is not created !", {"OK"},
                       Box_Icon::Warning);
        // Protocol_Number is read from the label even when Measure stops; " 1234 " gives "123".
        EXPECT_EQ(Protocol_Number, "123");
    }
    // A refused Measure sends nothing to the instrument.
    EXPECT_TRUE(instrument.commands().empty());

    Protocol_Created = 0;
    form->Protocol_label->setText("12");
    Dialog_Script script;
    // The last refusal is answered with OK, and Protocol_Number follows the shorter label "12".
    script.answer(IDOK);
    form->Measure_submenuClick();
    EXPECT_EQ(Protocol_Number, "12");
}

TEST_F(SearchCommands, MeasureAsksAboutUnsavedResultsFirst)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});
    created_protocol();
    // Measured but unsaved results make Measure ask about them before anything else.
    Meas_Complete = 1;
    Res_Saved = 0;
    Com_Port = 301;

    // Cancel stops at once. Yes opens Save, and cancelling its file dialog also stops Measure
    // before any search.
    for (const int answer : {IDCANCEL, IDYES}) {
        Dialog_Script script;
        script.answer(answer).answer(QString());  // Yes: Save asks for a file name; cancelled
        form->Measure_submenuClick();
        ASSERT_GE(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "Вы не сохранили результаты детекции. Сохранить существующий протокол?");
        EXPECT_EQ(script.shown().size(), answer == IDYES ? 2u : 1u);
        if (answer == IDYES) {
            EXPECT_EQ(script.shown()[1].kind, Box_Kind::Save_File);
        }
        EXPECT_TRUE(instrument.commands().empty()) << "no search after " << answer;
    }

    QStringList opened;
    Dialog_Script script;
    // No discards the unsaved results and goes on: the measure window opens, and no scripted
    // answer is left unused.
    script.answer(IDNO).answer(window(opened));
    form->Measure_submenuClick();
    EXPECT_EQ(opened, QStringList({"TMeasure_Form"}));
    EXPECT_EQ(script.unanswered(), 0);
}

TEST_F(SearchCommands, MeasureFindsTheInstrumentAndEndsWithAAndF)
{
    sim::Simulated_Instrument instrument;
    Sim_Ports ports({&instrument});
    created_protocol();
    QStringList opened;
    Dialog_Script script;
    script.answer(window(opened));

    form->Measure_submenuClick();

    EXPECT_EQ(opened, QStringList({"TMeasure_Form"}));
    EXPECT_EQ(script.shown().size(), 1u);
    // The only recorded entry is the measure window itself, identified by its caption.
    EXPECT_EQ(script.shown()[0].caption, "Детекция результатов ПЦР");
    EXPECT_EQ(Device_Found, 1);
    EXPECT_EQ(Com_Port, 301);
    // A found device sets Device_Found and Com_Port 301, and the simulated port is listed as
    // COM301.
    EXPECT_EQ(Com_List, QStringList({"COM301"}));
    ASSERT_TRUE(instrument.wait_for_commands(4, 1s));
    // The search sends V and the link check G, then Measure sends A and F at least 90 ms apart.
    EXPECT_EQ(instrument.commands(), (Commands{"V", "G", "A", "F"}));
    const auto t = instrument.transcript();
    EXPECT_GE(t[3].received - t[2].received, 90ms);

    ASSERT_TRUE(Form_SearchDevice);
    // After the search the wait window still exists but is hidden, and it carries Russian texts.
    EXPECT_FALSE(Form_SearchDevice->isVisible());
    EXPECT_EQ(Form_SearchDevice->windowTitle(), "Поиск прибора");
    EXPECT_EQ(Form_SearchDevice->Text_Wait->text(), "Поиск прибора! Ждите ...");
}

TEST_F(SearchCommands, MeasureWithoutAnInstrumentSaysSoInEitherLanguage)
{
    Sim_Ports ports(Sim_Ports::none());
    created_protocol();
    for (const int language : {0, 1}) {
        Language = language;
        // Com_Port starts at 7 and is reset to -1 when no instrument answers.
        Com_Port = 7;
        Dialog_Script script;
        form->Measure_submenuClick();
        ASSERT_EQ(script.shown().size(), 1u);
        // Texts are compared exactly, including CR LF, tabs and the blanks in the English list.
        if (language == 0)
            expect_box(script.shown()[0], Box_Kind::Application, "ZUNA",
                       "Внимание!       Прибор не отвечает на команды...\r\n\n\t\t1. Прибор выключен\r\n\t\t2. "
                       "Отсутствует связь с прибором\r\n\t\t3. Com_порт уже используется другим приложением",
                       {"OK"}, Box_Icon::Error);
        else
            expect_box(script.shown()[0], Box_Kind::Dialog, "Error",
                       "Warning!      Device does not reply...\r\n\n\t\t1. Device is off\r\n        2. Device is "
                       "not connected\r\n        3. Com_Port is already used by another application",
                       {"OK"}, Box_Icon::Error);
        EXPECT_EQ(Com_Port, -1);
        EXPECT_EQ(Device_Found, 0);
    }
}

TEST_F(SearchCommands, MeasureWarnsOfABadLinkAndGoesOn)
{
    sim::Scenario bad;
    // A link status of 1 makes the instrument report a bad link in its reply to G.
    bad.link_status = 1;
    sim::Simulated_Instrument instrument(bad);
    Sim_Ports ports({&instrument});
    created_protocol();
    for (const int language : {0, 1}) {
        Language = language;
        Com_Port = 301;
        QStringList opened;
        Dialog_Script script;
        // OK closes the warning, and the measure window still opens.
        script.answer(IDOK).answer(window(opened));
        form->Measure_submenuClick();
        ASSERT_EQ(script.shown().size(), 2u);
        expect_box(script.shown()[0], Box_Kind::Application, language ? Bad_Link_Caption_En : Bad_Link_Caption_Ru,
                   language ? Bad_Link_En : Bad_Link_Ru, {"OK"}, Box_Icon::Warning);
        EXPECT_EQ(opened, QStringList({"TMeasure_Form"}));
    }
    // After the English pass the wait window carries English texts.
    EXPECT_EQ(Form_SearchDevice->windowTitle(), "Searching devices");
    EXPECT_EQ(Form_SearchDevice->Text_Wait->text(), "Searching devices! Wait...");
}

TEST_F(SearchCommands, MeasureStopsWhenThePortVanishesInTheLinkCheck)
{
    sim::Scenario unplugged;
    // The port disappears when G arrives, so the search succeeds but the link check loses the
    // port.
    unplugged.on("G").vanish();
    sim::Simulated_Instrument instrument(unplugged);
    Sim_Ports ports({&instrument});
    created_protocol();
    Com_Port = 301;
    Dialog_Script script;

    form->Measure_submenuClick();

    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].caption, "ZUNA");
    // Losing the port clears Com_Port and Device_Found and shows one box captioned ZUNA.
    EXPECT_EQ(Com_Port, -1);
    EXPECT_EQ(Device_Found, 0);
    EXPECT_FALSE(Form_SearchDevice->isVisible());
    EXPECT_EQ(instrument.commands(), (Commands{"V", "G"}));
}

TEST_F(SearchCommands, DiagnosticsWithoutAnInstrumentStillOpensTheConsole)
{
    Sim_Ports ports(Sim_Ports::none());
    // Diagnostics warns that no device was found and then opens the console anyway. The second
    // recorded entry is the console, with its caption in that language.
    for (const int language : {0, 1}) {
        Language = language;
        QStringList opened;
        Dialog_Script script;
        script.answer(IDOK).answer(window(opened));
        form->DeviceTest_submenuClick();
        ASSERT_EQ(script.shown().size(), 2u);
        if (language == 0)
            expect_box(script.shown()[0], Box_Kind::Application, "Поиск прибора!", "Внимание! Прибор не найден!",
                       {"OK"}, Box_Icon::Warning);
        else
            expect_box(script.shown()[0], Box_Kind::Application, "Searching devices!",
                       "Attention! The Device is not found!", {"OK"}, Box_Icon::Warning);
        EXPECT_EQ(script.shown()[1].caption, language ? "Diagnostics " : "Диагностика ");
        EXPECT_EQ(opened, QStringList({"TForm1"}));
        EXPECT_EQ(Com_Port, -1);
    }
}

TEST_F(SearchCommands, DiagnosticsBadLinkOffersTheDeviceTest)
{
    sim::Scenario bad;
    bad.link_status = 1;
    sim::Simulated_Instrument instrument(bad);
    Sim_Ports ports({&instrument});
    struct Case {
        int language;
        int answer;
        QStringList buttons;
        QStringList opened;
    };
    // Cancel picks the second button, which is the test button in Russian and Cancel in English,
    // and opens the testing window before the console. OK opens only the console.
    const Case cases[] = {
        {0, IDCANCEL, {"OK", Test_Button}, {"TForm_Testing", "TForm1"}},
        {0, IDOK, {"OK", Test_Button}, {"TForm1"}},
        {1, IDCANCEL, {"OK", "Cancel"}, {"TForm_Testing", "TForm1"}},
    };
    for (const Case& c : cases) {
        Language = c.language;
        Com_Port = 301;
        QStringList opened;
        Dialog_Script script;
        script.answer(c.answer).answer(window(opened)).answer(window(opened));
        form->DeviceTest_submenuClick();
        ASSERT_GE(script.shown().size(), 1u);
        expect_box(script.shown()[0], Box_Kind::Application, c.language ? Bad_Link_Caption_En : Bad_Link_Caption_Ru,
                   c.language ? Bad_Link_En : Bad_Link_Ru, c.buttons, Box_Icon::Warning);
        EXPECT_EQ(opened, c.opened);
        // A bad link still counts as found, so the port and Device_Found are kept.
        EXPECT_EQ(Com_Port, 301);
        EXPECT_EQ(Device_Found, 1);
    }
}

TEST_F(SearchCommands, DiagnosticsShowsTheSelfTestWindowBeforeTheLinkCheck)
{
    sim::Scenario busy;
    // The instrument answers as if in self-test, so diagnostics shows the self-testing window
    // first and the console after it, having sent only V and G.
    busy.self_test_commands = 1;
    sim::Simulated_Instrument instrument(busy);
    Sim_Ports ports({&instrument});
    QStringList opened;
    Dialog_Script script;
    script.answer(window(opened)).answer(window(opened));

    form->DeviceTest_submenuClick();

    EXPECT_EQ(opened, QStringList({"TForm_SelfTesting", "TForm1"}));
    EXPECT_EQ(instrument.commands(), (Commands{"V", "G"}));
    EXPECT_EQ(Com_Port, 301);
}

TEST_F(SearchCommands, DiagnosticsTellsWhenThePortVanishesInTheLinkCheck)
{
    sim::Scenario unplugged;
    // Here a vanished port leads to the not-found warning, not the not-responding box that Measure
    // shows.
    unplugged.on("G").vanish();
    sim::Simulated_Instrument instrument(unplugged);
    Sim_Ports ports({&instrument});
    Com_Port = 301;
    QStringList opened;
    Dialog_Script script;
    script.answer(IDOK).answer(window(opened));

    form->DeviceTest_submenuClick();

    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text, "Внимание! Прибор не найден!");
    EXPECT_EQ(opened, QStringList({"TForm1"}));
    EXPECT_EQ(Com_Port, -1);
    EXPECT_EQ(Device_Found, 0);
}

TEST_F(SearchCommands, ClosingTheProgramClosesTheWaitWindow)
{
    Sim_Ports ports(Sim_Ports::none());
    QStringList opened;
    Dialog_Script script;
    script.answer(IDOK).answer(window(opened)).answer(IDOK);  // not found, console, " Error input"
    form->DeviceTest_submenuClick();
    ASSERT_TRUE(Form_SearchDevice);
    // Both windows are shown so that closing the main window has a visible wait window to hide.
    form->show();
    Form_SearchDevice->show();
    form->close();
    EXPECT_FALSE(Form_SearchDevice->isVisible());
}
