// Measure and device diagnostics: search the serial ports for the instrument,
// check its link, then open the detection dialog or the service console.
#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/threads/steady_sleep.h"
#include "platform/widgets/string_grid.h"
#include "run/instrument_protocol.h"
#include "run/next_windows.h"
#include "run/search_device.h"
#include "run/search_window.h"
#include "service/testing_form.h"

using namespace std::chrono_literals;

namespace {

// Shows the wait window around the search, reloads the grid, and keeps the
// result in Device_Found and Com_Port.
bool search_for_instrument(TMain_Form& form, bool& self_test)
{
    Show_Search_Window();
    int port = -1;
    Device_Found = Search_Device(port, self_test) ? 1 : 0;
    Hide_Search_Window();
    form.TestEnableExit();
    Com_Port = Device_Found ? port : -1;
    return Device_Found;
}

// The link check failed on the serial line: the instrument counts as not found.
void forget_instrument()
{
    Hide_Search_Window();
    Device_Found = 0;
    Com_Port = -1;
}

void device_not_found_box()
{
    if (Language == 0)
        Application_MessageBox("Внимание! Прибор не найден!", "Поиск прибора!", MB_OK | MB_ICONWARNING);
    else
        Application_MessageBox("Attention! The Device is not found!", "Searching devices!", MB_OK | MB_ICONWARNING);
}

void device_silent_box()
{
    Show_In_Language(
        {"Внимание!       Прибор не отвечает на команды...\r\n\n\t\t1. Прибор выключен\r\n\t\t2. Отсутствует "
         "связь с прибором\r\n\t\t3. Com_порт уже используется другим приложением",
         "ZUNA", MB_OK | MB_ICONERROR},
        {"Warning!      Device does not reply...\r\n\n\t\t1. Device is off\r\n        2. Device is not "
         "connected\r\n        3. Com_Port is already used by another application",
         Dlg_Type::Error, mbOK});
}

// With `test_button` the Russian box offers the device test through its
// Cancel button.
int bad_link_box(int flags, bool test_button)
{
    if (Language != 0)
        return Application_MessageBox("Bad USB-connection! Possible incorrect result!",
                                      "Mistake of the USB-connection!", flags);
    std::vector<Button_Label> relabel;
    if (test_button)
        relabel.push_back({IDCANCEL, QStringLiteral("&\u0422ECT")});  // Cyrillic Te, Latin "ECT"
    return Application_MessageBox("Проблемы с USB-соединением! Возможны некорректные результаты!",
                                  "Ошибка USB-соединения!", flags, relabel);
}

// Tells the instrument that the detection is over. Nothing is read, and a
// port that is gone by now is no matter.
void send_end_of_detection()
{
    try {
        MSComm.Set_PortOpen(false);
        MSComm.Set_CommPort(Com_Port);
        MSComm.Set_PortOpen(true);
        MSComm.Output(command_text("A"));
        sleep_steady(100ms);
        MSComm.Output(command_text("F"));
        sleep_steady(20ms);
    } catch (const Comm_Error&) {
    }
    MSComm.Set_PortOpen(false);
}

} // namespace

void TMain_Form::Measure_submenuClick()
{
    Protocol_Number = Protocol_label->text().trimmed().left(3);
    if (!Protocol_Created || From_File) {
        Show_In_Language({"Не создан протокол измерений!", "Внимание", MB_OK | MB_ICONWARNING},
                         {"Protocol is not created !", Dlg_Type::Warning, mbOK});
        return;
    }
    if (!Settle_Unsaved_Results())
        return;

    bool self_test = false;
    if (!search_for_instrument(*this, self_test)) {
        device_silent_box();
        return;
    }
    switch (Check_Link(self_test)) {
    case Link_State::Lost:
        forget_instrument();
        device_silent_box();
        return;
    case Link_State::Bad:
        bad_link_box(MB_OK | MB_ICONWARNING, false);
        break;
    case Link_State::Good:
        break;
    }

    TestEnable->setCurrentIndex(0);
    Open_Detection_Dialog();

    Grid_Click_Flags = {};
    update();
    GRID->setFocus();
    TestEnable->setFocus();
    GRID->setFocus();
    TestEnableExit();  // the new results reach the grid
    sleep_steady(500ms);
    send_end_of_detection();
}

void TMain_Form::DeviceTest_submenuClick()
{
    bool self_test = false;
    if (!search_for_instrument(*this, self_test)) {
        device_not_found_box();
    } else {
        switch (Check_Link(self_test)) {
        case Link_State::Lost:
            forget_instrument();
            device_not_found_box();
            break;
        case Link_State::Bad:
            if (bad_link_box(MB_OKCANCEL | MB_ICONWARNING, true) == IDCANCEL)
                Run_Device_Test();
            break;
        case Link_State::Good:
            break;
        }
    }
    Open_Service_Console();
    ToolBar->update();
}
