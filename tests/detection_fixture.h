#pragma once
// A detection against the simulated instrument: a protocol made as the
// new-protocol dialog makes it, the dialog served until it closes or a
// condition holds, and what the instrument heard.
#include "app/new_protocol_build.h"
#include "forms/animation_box.h"
#include "main_form_fixture.h"
#include "tests/serve_events.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/string_grid.h"
#include "platform/text/string_list.h"
#include "run/animate.h"
#include "run/measure_form.h"
#include "tests/sim_ports.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

// One row of the new-protocol dialog: tubes `from` to `to` of a test, the
// last `background` of them its background tubes.
struct Tube_Range {
    QString test;
    int from;
    int to;
    int background;
};

class Detection : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        Language = 0;
        Coef_fam = Coef_hex = 1;
        Offset_Fam = Offset_Hex = 0;
        Fon_fam = Fon_hex = 100;
        Err_fon = 100;
        Id_By_Number = 1;
        Positioning_Mode = 1;
        Protocol_Info.clear();
        // HBV: Fam specific, Hex internal control; HCV: the other way round.
        form->Test = {"HBV", "HCV"};
        form->Lim = {"1.5", "3", "0.5", "0", "0", "0", "0", "0", "0.5", "0", "1.5", "3", "0", "0", "0", "0"};
        Channel_Types = {"a4", "a1"};
    }

    void TearDown() override
    {
        dialog.reset();
        ports.reset();
        sim.reset();
        Com_Port = -1;
        Coef_fam = Coef_hex = 0;
        Fon_fam = Fon_hex = 0;
        Err_fon = 0;
        Id_By_Number = 0;
        Positioning_Mode = 1;
        Channel_Types.clear();
        Main_Form_Test::TearDown();
    }

    // Prot as the new-protocol dialog builds it, protocol number 15.
    void make_protocol(const std::vector<Tube_Range>& rows)
    {
        New_Protocol_Request request;
        for (const Tube_Range& r : rows)
            request.rows.push_back({QString::number(r.from), QString::number(r.to), r.test,
                                    QString::number(r.background), QString()});
        request.number = "15";
        request.numbered_background = true;
        request.tests = form->Test;
        request.limits = form->Lim;
        request.words = Channel_Types;
        request.centre = [this](const QString& text, int column) { return form->Center_In_GRID(text, column); };
        const auto protocol = build_new_protocol(request);
        ASSERT_TRUE(protocol);
        Prot = *protocol;
        form->TestEnable->clear();
        form->TestEnable->addItems(list_from_text(Prot.Protocol_Tests));
        form->TestEnable->setCurrentIndex(0);
        form->Protocol_label->setText("15");
        Protocol_Number = "15";
        Protocol_Created = 1;
        From_File = 0;
    }

    // The simulated instrument, offered as COM301 and chosen as the run's port.
    void start_instrument(const sim::Scenario& scenario)
    {
        ports.reset();  // gives the port list back before the next instrument takes it
        sim = std::make_unique<sim::Simulated_Instrument>(scenario);
        ports = std::make_unique<Sim_Ports>(std::initializer_list<const sim::Simulated_Instrument*>{sim.get()});
        Com_Port = Sim_Ports::first_com;
    }

    // Opens the detection dialog (not modal) and serves it until `until`
    // holds; false when `limit` passed first.
    bool open_dialog(const std::function<bool()>& until = {}, std::chrono::milliseconds limit = 30s)
    {
        dialog = std::make_unique<TMeasure_Form>(form.get());
        dialog->show();
        return until ? serve_until(until, limit) : true;
    }

    bool serve_until(const std::function<bool()>& until, std::chrono::milliseconds limit = 30s)
    {
        return ::serve_until(until, limit);
    }

    // Serves the dialog until it has closed.
    bool until_closed(std::chrono::milliseconds limit = 60s)
    {
        return serve_until([this] { return !dialog->isVisible(); }, limit);
    }

    // True once the instrument has heard `command` `times` times.
    std::function<bool()> heard(const std::string& command, int times = 1)
    {
        return [this, command, times] { return heard_count(command) >= times; };
    }

    int heard_count(const std::string& command) const
    {
        int n = 0;
        for (const std::string& c : sim->commands())
            n += c == command;
        return n;
    }

    // The commands heard from the first `from`-th command on.
    Commands commands_from(size_t from) const
    {
        const Commands all = sim->commands();
        return from < all.size() ? Commands(all.begin() + qsizetype(from), all.end()) : Commands();
    }

    QString cell(int column, int row) const { return dialog->Table->Cells(column, row).trimmed(); }

    std::unique_ptr<sim::Simulated_Instrument> sim;
    std::unique_ptr<Sim_Ports> ports;
    std::unique_ptr<TMeasure_Form> dialog;
};

// The commands of one load as the run sends them: the identity and the
// parameters, the key, the cover, positioning, twelve tubes, the return move,
// the end of the load and, after the last, the end of the run.
struct Load_Expectation {
    bool first = false;            // "P" after the identity
    bool parameters = false;       // "v" after "V"
    QString tubes;                 // "T" arguments
    int w_start = 0;               // the protocol percent sent before positioning
    int load_index = 0;
    int total_tubes = 0;
    bool last = false;             // "L" and the key at the end
    int positioning_mode = 1;
};

inline Commands load_commands(const Load_Expectation& e)
{
    const auto clamp = [](int percent) { return std::to_string(std::min(percent, 97)); };
    Commands c{"V"};
    if (e.parameters)
        c.push_back("v");
    if (e.first)
        c.push_back("P 15");
    const bool uniform = e.positioning_mode == 0;
    const std::vector<std::string> start = {"T " + e.tubes.toStdString(), "K", "C", "W 0 " + clamp(e.w_start),
                                            "S 10", "S 0", "S 10", "B", uniform ? "S 16" : "S 0"};
    c.insert(c.end(), start.begin(), start.end());
    static const int steps[] = {17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17};
    const int n = std::max(e.total_tubes, 12);
    for (int s = 1; s <= 12; ++s) {
        c.push_back("M");
        c.push_back("S " + std::to_string(uniform ? 4 : steps[s - 1]));
        c.push_back("W " + clamp(s * 100 / 12) + " " + clamp((12 * e.load_index + s) * 100 / n));
    }
    const std::vector<std::string> end = uniform ? std::vector<std::string>{"V", "v", "S 32", "F", "E", "C"}
                                                 : std::vector<std::string>{"V", "v", "S 0", "S 133", "F", "E", "C"};
    c.insert(c.end(), end.begin(), end.end());
    if (e.last) {
        c.push_back("L");
        c.push_back("K");
    }
    return c;
}
