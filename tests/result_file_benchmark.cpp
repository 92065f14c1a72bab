// Benchmark of result files: Open (the menu command until the grid is
// painted) and Save (the menu command until the file is written and made
// read-only) of generated protocols, and the reader (without the centring)
// and the writer alone. Open is timed in the window that made the files and
// again as the first Open of a fresh window, whose grid has measured no text
// yet. Each figure is the median of several runs, printed with its ratio to
// the 30 x 50 file (the cost should grow with the tubes), and the figures of
// the 30 x 500 file beside their goals.
//
// First of all, while the window is all the process holds, Open of damaged
// files: a few bytes whose test claims a million tubes, 30 tests of
// 1,100,145 empty lines each, a note of 4 MB, an operator and a test name of
// 60 MB; and of a file whose operator, test name and note make lines of the
// longest a file may hold, which opens. Their time, the peak memory above
// what the program held before, and the share of a core the program takes
// in the second after. Last, the printed report's layout of a test of 1,000
// and of 10,000 tubes, which should grow with the tubes.
//
//   zuna_result_file_benchmark [--runs N]
#include "app/main_form.h"
#include "app/main_globals.h"
#include "benchmark_goal.h"
#include "resident_memory.h"
#include "platform/program/application.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/string_grid.h"
#include "platform/text/string_list.h"
#include "results/report_layout.h"
#include "results/report_painter.h"
#include "results/result_file.h"
#include "results/result_file_protocol.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

struct Size {
    int tests;
    int tubes;
};

struct Figures {
    double min, median, max;
};

Figures figures_of(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

Figures timed(int runs, const std::function<void()>& prepare, const std::function<void()>& work,
              const std::function<void()>& after = [] {})
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        after();
    }
    return figures_of(ms);
}

// Saving leaves the file read-only.
void remove_saved(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
}

// A main window as the program shows it, without settings: the window's defaults serve.
std::unique_ptr<TMain_Form> shown_main_form()
{
    auto form = std::make_unique<TMain_Form>();
    Dialog_Script no_settings;  // " Error input"
    form->show();
    return form;
}

// The menu command Open of the file named, until the grid is painted.
void open_file(TMain_Form& form, const QString& path)
{
    Open_FileName = path;
    Dialog_Script none;
    form.Open_submenuClick();
    form.GRID->viewport()->repaint();
}

// A measured protocol as a detection leaves it: every field centred in its
// grid column, with values in every channel.
Protocol generated_protocol(const TMain_Form& form, Size size)
{
    Protocol prot;
    QStringList names;
    for (int t = 0; t < size.tests; ++t) {
        const auto i = size_t(t);
        names << QString("TEST%1").arg(t + 1);
        prot.Test_Code[i] = Default_Test_Code;
        prot.Test_Lim[i] = {1.5f, 3, 1.25f, 2.5f, 1.5f, 3, 1.5f, 3};
        prot.Test_Note[i] = "контроль партии";
        prot.Test_Norm_Fam[i] = prot.Test_Norm_Hex[i] = 0.853f;
        prot.Test_Max_Fam[i] = prot.Test_Max_Hex[i] = 1234567;
        prot.Test_Amount[i] = size.tubes;
        std::array<QString*, Result_Columns> columns{&prot.Col_Tube[i], &prot.Col_Sample[i], &prot.Col_Result[i],
                                                     &prot.Col_Fam[i],  &prot.Col_Hex[i],    &prot.Col_Rox[i],
                                                     &prot.Col_Cy5[i]};
        for (int j = 0; j < size.tubes; ++j) {
            const QString fields[Result_Columns] = {
                QString::number(j + 1), QString("Образец %1").arg(j + 1), j % 3 ? "+" : "-",
                QString::number(1 + j % 97 / 10.0, 'f', 2), QString::number(2 + j % 89 / 10.0, 'f', 2),
                QString::number(0.5 + j % 13 / 10.0, 'f', 2), QString::number(0.25 + j % 7 / 10.0, 'f', 2)};
            for (int c = 0; c < Result_Columns; ++c)
                *columns[size_t(c)] += form.Center_In_GRID(fields[c], c) + "\r\n";
        }
    }
    prot.Protocol_Tests = list_text(names);
    return prot;
}

QByteArray file_header(const QByteArray& operator_name)
{
    return "Date:  5 March 2025,  9:05:02\r\nProtocol: 7 SN0451\r\nOperator: " + operator_name + "\r\n";
}

// A test's lines before its tubes.
QByteArray test_lines(const QByteArray& name, const QByteArray& note, int tubes)
{
    return "Test: " + name + " 164\r\nLim: 1.5 3 1.25 2.5 1.5 3 1.5 3\r\nNote: " + note
         + "\r\nNorm: 1 1 1 1\r\nMax: 5 5 5 5\r\nAmount: " + QByteArray::number(tubes) + "\r\n";
}

// A file whose test's count claims `tubes` tubes, followed by `lines` empty
// lines of one byte, `tests` times over.
QByteArray damaged_file(int tests, int tubes, int lines)
{
    QByteArray bytes = file_header("Petrov");
    for (int t = 0; t < tests; ++t)
        bytes += test_lines("HBV", "", tubes) + QByteArray(lines, '\n');
    return bytes + "$$$\r\n";
}

// A file of one test of one tube with these texts.
QByteArray file_of_one_tube(const QByteArray& operator_name, const QByteArray& test_name, const QByteArray& note)
{
    return file_header(operator_name) + test_lines(test_name, note, 1)
         + "                1            s1          +    1.00    2.00    0.50    0.25\r\n$$$\r\n";
}

// A text of `bytes` letters in words of ten.
QByteArray long_text(qsizetype bytes)
{
    QByteArray text(bytes, 'x');
    for (qsizetype i = 10; i < bytes; i += 11)
        text[i] = ' ';
    return text;
}

// A damaged file, or one whose lines are as long as a file may hold.
struct Odd_File {
    const char* what;
    std::function<QByteArray()> bytes;  // made when opened: the process holds no other file's
    qsizetype size = 0;
    Figures open{};
    double peak_mb = 0, growth_mb = 0;  // the largest of the runs
    double busy_percent = 0;            // of one core, in the second after the last Open
};

// The share of one core the program takes while its events are served for a second.
double busy_percent()
{
    const std::clock_t start = std::clock();
    QEventLoop events;
    QTimer::singleShot(1000, &events, &QEventLoop::quit);
    events.exec();
    return 100.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
}

// The menu command Open of the file, as the first thing a window does.
void open_odd(TMain_Form& form, const QTemporaryDir& dir, int runs, Odd_File& file)
{
    const QString path = dir.filePath("odd.zun");
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.size = out.write(file.bytes());
    out.close();
    std::optional<Resident_Peak> peak;
    file.open = timed(
        runs, [&] { peak.emplace(); }, [&] { open_file(form, path); },
        [&] {
            file.peak_mb = std::max(file.peak_mb, Resident_Peak::peak_mb());
            file.growth_mb = std::max(file.growth_mb, peak->growth_mb());
            Prot = {};  // the next run starts from an empty protocol
        });
    file.busy_percent = busy_percent();
    QFile::remove(path);
}

// The report's layout of a test of each of the sizes on an A4 page of 600
// dots an inch, the sizes in alternate runs so that the machine's load
// weighs on each alike.
std::vector<Figures> report_layout_times(const TMain_Form& form, const std::vector<int>& tubes, int runs)
{
    std::vector<Protocol> prots;
    for (const int n : tubes)
        prots.push_back(generated_protocol(form, {1, n}));
    QImage device(1, 1, QImage::Format_RGB32);
    const int dots_per_metre = int(600 / 0.0254);
    device.setDotsPerMeterX(dots_per_metre);
    device.setDotsPerMeterY(dots_per_metre);
    const Text_Size measure = device_text_size(&device);
    std::vector<std::vector<double>> ms(tubes.size());
    for (int run = 0; run < runs; ++run)
        for (size_t i = 0; i < tubes.size(); ++i) {
            Report_Input input;
            input.prot = &prots[i];
            input.test_names = {"TEST1"};
            input.title = "Protocol №12  5Mar2025";
            input.operator_name = "Petrov";
            input.norm_shown = {true, true, true, true};
            ms[i].push_back(timed(1, [] {}, [&] { layout_report(input, {4961, 7016}, measure); }).median);
        }
    std::vector<Figures> figures;
    for (const auto& size_ms : ms)
        figures.push_back(figures_of(size_ms));
    return figures;
}

void print(const char* what, Size size, const Figures& f, const Figures& small)
{
    std::printf("%-10s %2d x %3d  median %8.2f ms  (min %8.2f, max %8.2f)  ratio to 30 x 50: %6.2f\n", what,
                size.tests, size.tubes, f.median, f.min, f.max, f.median / small.median);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Zuna_Application application(argc, argv);
    QTemporaryDir dir;
    App_Dir = dir.path() + '/';  // the window's files stay out of the working folder
    const std::unique_ptr<TMain_Form> shown = shown_main_form();
    TMain_Form& form = *shown;
    Language = 0;

    // Lines as long as a file may hold: "Operator: ", "Test: " and " 164", "Note: " fill the rest.
    const qsizetype most = Max_Result_Line_Bytes;
    Odd_File odd[] = {
        {"damaged: few bytes, 1,000,000 tubes", [] { return damaged_file(1, 1000000, 0); }},
        {"damaged: 30 x 1,100,145 empty lines", [] { return damaged_file(30, 1100145, 1100145); }},
        {"damaged: a note of 4 MB", [] { return file_of_one_tube("Petrov", "HBV", long_text(4000000)); }},
        {"damaged: an operator of 60 MB", [] { return file_of_one_tube(long_text(60000000), "HBV", ""); }},
        {"damaged: a test name of 60 MB", [] { return file_of_one_tube("Petrov", QByteArray(60000000, 'x'), ""); }},
        {"lines of the longest, opened",
         [=] { return file_of_one_tube(long_text(most - 10), QByteArray(most - 10, 'x'), long_text(most - 6)); }},
    };
    for (Odd_File& file : odd)
        open_odd(form, dir, runs, file);

    const Size sizes[] = {{1, 2}, {30, 50}, {30, 500}};
    struct Row {
        Size size;
        QString path;
        Figures open, first_open, save, reader, writer;
    };
    std::vector<Row> rows;
    for (const Size size : sizes) {
        Prot = generated_protocol(form, size);
        form.TestEnable->clear();
        form.TestEnable->addItems(list_from_text(Prot.Protocol_Tests));
        const Protocol measured = Prot;
        const QString path = dir.filePath(QString("bench_%1x%2.zun").arg(size.tests).arg(size.tubes));
        Row row{size, path, {}, {}, {}, {}, {}};

        row.save = timed(
            runs,
            [&] {
                remove_saved(path);
                Prot = measured;
                Protocol_Created = Meas_Complete = 1;
            },
            [&] {
                Dialog_Script script;
                script.answer(path);
                form.Save_submenuClick();
            });

        QFile saved(path);
        saved.open(QIODevice::ReadOnly);
        const QByteArray bytes = saved.readAll();
        row.open = timed(runs, [] {}, [&] { open_file(form, path); });
        if (form.TestEnable->count() != size.tests)
            std::fprintf(stderr, "the file of %d tests opened with %d\n", size.tests, int(form.TestEnable->count()));

        const auto keep = [](QString& column_text, QStringView field, int) { column_text += field; };
        row.reader = timed(runs, [] {}, [&] { read_result_file(bytes, keep); });
        const Result_File file{" 5 марта 2025,  9:05:02", "12", "SN0451", "Ivanov",
                               result_tests_of(measured, list_from_text(measured.Protocol_Tests))};
        row.writer = timed(runs, [] {}, [&] { result_file_bytes(file, false); });
        rows.push_back(row);
    }

    // Last: a fresh window takes the place of the one above as the program's main window.
    for (Row& row : rows) {
        std::unique_ptr<TMain_Form> fresh;
        row.first_open = timed(
            runs, [&] { fresh = shown_main_form(); }, [&] { open_file(*fresh, row.path); },
            [&] { fresh.reset(); });
        remove_saved(row.path);
    }

    const std::vector<Figures> layout = report_layout_times(form, {1000, 10000}, runs);
    const Figures& layout_1000 = layout[0];
    const Figures& layout_10000 = layout[1];

    const Row& small = rows[1];
    std::printf("result files, %d runs each (times in ms)\n", runs);
    for (const Odd_File& file : odd)
        std::printf("Open %-36s (%9lld bytes)  median %8.2f ms  (min %8.2f, max %8.2f)  "
                    "peak %7.1f MB, %7.1f MB above the program's own; then %5.1f %% of a core\n",
                    file.what, static_cast<long long>(file.size), file.open.median, file.open.min,
                    file.open.max, file.peak_mb, file.growth_mb, file.busy_percent);
    for (const Row& r : rows)
        print("Open", r.size, r.open, small.open);
    for (const Row& r : rows)
        print("first Open", r.size, r.first_open, small.first_open);
    for (const Row& r : rows)
        print("Save", r.size, r.save, small.save);
    for (const Row& r : rows)
        print("reader", r.size, r.reader, small.reader);
    for (const Row& r : rows)
        print("writer", r.size, r.writer, small.writer);
    std::printf("report layout  1 x  1000  median %8.2f ms  (min %8.2f, max %8.2f)\n", layout_1000.median,
                layout_1000.min, layout_1000.max);
    std::printf("report layout  1 x 10000  median %8.2f ms  (min %8.2f, max %8.2f)\n", layout_10000.median,
                layout_10000.min, layout_10000.max);
    const Row& full = rows.back();
    print_goal("Open 30 x 500, median", full.open.median, "ms", 20);
    print_goal("first Open 30 x 500 of a fresh window, median", full.first_open.median, "ms", 20);
    print_goal("reader 30 x 500, median", full.reader.median, "ms", 5);
    print_goal("Save 30 x 500, median", full.save.median, "ms", 10);
    for (const Odd_File& file : odd) {
        print_goal(("Open " + std::string(file.what)).c_str(), file.open.median, "ms", 300);
        print_goal("  its peak above the program's own", file.growth_mb, "MB", 100);
        print_goal("  the program's share of a core after it", file.busy_percent, "%", 2);
    }
    print_goal("peak memory opening the few bytes", odd[0].peak_mb, "MB", 150);
    print_goal("report layout 10000 / 1000 tubes, medians", layout_10000.median / layout_1000.median, "", 10);
    Protocol_Created = 0;  // closing asks nothing
    return 0;
}
