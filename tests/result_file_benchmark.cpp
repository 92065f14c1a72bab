// Benchmark of result files: Open (the menu command until the grid is
// painted) and Save (the menu command until the file is written and made
// read-only) of generated protocols, and the reader (without the centring)
// and the writer alone. Open is timed in the window that made the files and
// again as the first Open of a fresh window, whose grid has measured no text
// yet. Each figure is the median of several runs, printed with its ratio to
// the 30 x 50 file (the cost should grow with the tubes), and the figures of
// the 30 x 500 file beside their goals.
//
//   zuna_result_file_benchmark [--runs N]
#include "app/main_form.h"
#include "app/main_globals.h"
#include "benchmark_goal.h"
#include "platform/application.h"
#include "platform/message_boxes.h"
#include "platform/string_grid.h"
#include "platform/string_list.h"
#include "results/result_file.h"
#include "results/result_file_protocol.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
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
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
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

    const Row& small = rows[1];
    std::printf("result files, %d runs each (times in ms)\n", runs);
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
    const Row& full = rows.back();
    print_goal("Open 30 x 500, median", full.open.median, "ms", 20);
    print_goal("first Open 30 x 500 of a fresh window, median", full.first_open.median, "ms", 20);
    print_goal("reader 30 x 500, median", full.reader.median, "ms", 5);
    print_goal("Save 30 x 500, median", full.save.median, "ms", 10);
    Protocol_Created = 0;  // closing asks nothing
    return 0;
}
