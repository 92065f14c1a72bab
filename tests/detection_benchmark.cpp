// Benchmark of a detection: 96 tubes (eight loads) against the simulated
// instrument, which runs as a program of its own and answers at once. It
// prints the wall time of the dialog, the waits that the run's pacing
// prescribes for the commands the instrument heard (the fixed sleeps and one
// 50 ms poll per command), and the processor time of this program, each
// beside its goal. Only a run that fails, or commands other than those the
// run needs, fail the benchmark; a figure beyond its goal does not.
//
//   zuna_detection_benchmark [--tubes N]
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/new_protocol_build.h"
#include "benchmark_goal.h"
#include "platform/program/application.h"
#include "platform/widgets/message_boxes.h"
#include "platform/serial/serial_port_list.h"
#include "platform/text/string_list.h"
#include "run/measure_form.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct Waits {
    double sleeps_ms = 0;
    double polls_ms = 0;
};

// The pacing of the run for the commands in the order heard: every command
// waits one poll for its reply, except the dialog's own identity query,
// which waits 200 ms for each of its two commands; then come the sleeps that
// follow particular commands.
Waits prescribed_waits(const std::vector<std::string>& commands)
{
    Waits w;
    const auto previous = [&](size_t i) { return i > 0 ? commands[i - 1] : std::string("(start)"); };
    const auto next = [&](size_t i) { return i + 1 < commands.size() ? commands[i + 1] : std::string(); };
    size_t last_e = 0;
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i] == "E")
            last_e = i;

    bool identity = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::string& c = commands[i];
        const std::string before = previous(i);
        if (c.empty()) {  // the lone CR of the opening, then 100 ms
            w.sleeps_ms += 100;
            continue;
        }
        if (c == "V")
            identity = before.empty() || before[0] == 'W';
        if ((c == "V" || c == "v") && identity) {
            w.sleeps_ms += 200;
            if (c == "v")
                identity = false;
            continue;
        }
        w.polls_ms += 50;
        if (c == "K" && i + 1 < commands.size())  // the last key ends the run at once
            w.sleeps_ms += 100;
        else if (c == "C")
            w.sleeps_ms += before == "K" ? 10 : 200;
        else if (c == "S 10" && next(i) == "S 0")
            w.sleeps_ms += 50;
        else if (next(i) == "B")
            w.sleeps_ms += 50;
        else if (c == "B")
            w.sleeps_ms += 150;
        else if (before == "B")
            w.sleeps_ms += 150;  // the start move
        else if (c[0] == 'W' && before[0] == 'S')
            w.sleeps_ms += 100;
        else if (c == "E")
            w.sleeps_ms += i == last_e ? 1000 : 3000;
    }
    return w;
}

// How many commands a run of `tubes` needs when the instrument answers at
// once, its key is pressed and its cover opened as soon as asked: the
// dialog's opening (lone CR, "V", "v"), "X", "P" once, and "L" and "K" at
// the end; per load of up to 12 tubes "V", "v", "T", "K", "C", "W 0 ..",
// the positioning ("S 10", "S 0", "S 10", "B"), the start move, "M", a step
// and "W" for each of the 12 places, the dialog's "V" and "v" after the
// load, the return move (two moves), "F", "E" and "C".
size_t needed_commands(int tubes)
{
    const int loads = (tubes + 11) / 12;
    return 7 + size_t(loads) * 54;
}

std::vector<std::string> heard_commands(const QString& log_path)
{
    QFile log(log_path);
    std::vector<std::string> commands;
    if (!log.open(QIODevice::ReadOnly))
        return commands;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.startsWith("> "))
            commands.push_back(line.mid(2).toStdString());  // the lone CR logs as "> "
    return commands;
}

double processor_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Answers every box, and remembers that one came: a run without faults shows none.
class Count_Boxes : public Dialog_Script {
public:
    int boxes = 0;

protected:
    void unanswered_box(const Shown_Box& box) override
    {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", box.text.toStdString().c_str());
    }
};

} // namespace

int main(int argc, char** argv)
{
    int tubes = 96;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--tubes")
            tubes = std::max(1, std::atoi(argv[i + 1]));

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Zuna_Application application(argc, argv);

    QTemporaryDir dir;
    QProcess instrument;
    instrument.setStandardErrorFile(dir.filePath("log"));
    instrument.setStandardOutputFile(QProcess::nullDevice());
    // The key found pressed at the first poll of each wait: no operator's pause is timed.
    instrument.start(ZUNA_SIM_INSTRUMENT, {"--profile", "ZUNA V4.4", "--port-file", dir.filePath("port"), "--verbose",
                                           "--key-at", "1", "--readings", "1200,900,700,500"});
    const auto started = Clock::now();
    while (!QFile::exists(dir.filePath("port")) && Clock::now() - started < 5s)
        QThread::msleep(20);
    QFile port_file(dir.filePath("port"));
    if (!port_file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the simulated instrument did not start\n");
        return 1;
    }
    Serial_Port_Sources sources;
    sources.named << QString::fromUtf8(port_file.readAll().trimmed());
    set_serial_port_sources(sources);

    App_Dir = dir.path() + '/';  // the window's files stay out of the working folder
    TMain_Form main_form;
    Com_Port = 301;
    Language = 0;
    Coef_fam = Coef_hex = 1;
    Fon_fam = Fon_hex = 100;
    Err_fon = 100;
    Id_By_Number = 1;
    New_Protocol_Request request;
    request.rows.push_back({"1", QString::number(tubes), "HBV", "2", QString()});
    request.number = "1";
    request.numbered_background = true;
    request.centre = [&](const QString& text, int column) { return main_form.Center_In_GRID(text, column); };
    Prot = *build_new_protocol(request);
    main_form.TestEnable->addItems(list_from_text(Prot.Protocol_Tests));
    Protocol_Number = "1";

    Count_Boxes boxes;
    TMeasure_Form dialog(&main_form);
    // A run that stops at a fault would wait for a person for ever.
    QTimer::singleShot(std::chrono::seconds(30 + 20 * ((tubes + 11) / 12)), &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    const double cpu_before = processor_seconds();
    const auto wall_before = Clock::now();
    dialog.exec();
    const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
    const double cpu = processor_seconds() - cpu_before;

    QThread::msleep(300);  // the instrument logs what it heard every 100 ms
    instrument.terminate();
    instrument.waitForFinished(3000);
    const std::vector<std::string> commands = heard_commands(dir.filePath("log"));
    const Waits waits = prescribed_waits(commands);
    const double prescribed = (waits.sleeps_ms + waits.polls_ms) / 1000;

    const size_t needed = needed_commands(tubes);
    std::printf("detection of %d tubes, %zu commands (the run needs %zu), %s, %d boxes\n", tubes, commands.size(),
                needed, dialog.result() == QDialog::Accepted ? "handed over" : "NOT handed over", boxes.boxes);
    if (commands.size() != needed) {
        // Extra commands would earn extra allowed waits: the figures below do not count.
        std::printf("COMMANDS DIFFER from what the run needs; heard:");
        for (const std::string& c : commands)
            std::printf(" [%s]", c.c_str());
        std::printf("\n");
    }
    std::printf("wall time        %8.3f s\n", wall);
    std::printf("prescribed waits %8.3f s  (sleeps %.3f s, polls %.3f s)\n", prescribed, waits.sleeps_ms / 1000,
                waits.polls_ms / 1000);
    std::printf("wall beyond      %8.3f s\n", wall - prescribed);
    std::printf("processor time   %8.3f s\n", cpu);
    const bool commands_met = print_goal(QString("commands sent for %1 tubes").arg(tubes).toUtf8().constData(),
                                         double(commands.size()), "", double(needed), Goal::Exactly, 0);
    print_goal("wall time beyond the prescribed waits", (wall - prescribed) * 100 / prescribed, "%", 2);
    print_goal("processor time, of one core", cpu * 100 / wall, "%", 2);
    return dialog.result() == QDialog::Accepted && boxes.boxes == 0 && commands_met ? 0 : 1;
}
