/*
 * Threshold-check dialog. FormShow greys the channels that have no value and draws channel 0.
 * Picking a channel in Fluor_type redraws the chart from the global Check_Values and
 * Check_Threshold. Save asks the instrument for its serial number through the console's
 * Send_Command and writes the threshold report file under the name derived from that number.
 */
#include "service/check_form.h"

#include "platform/text/c_scan.h"
#include "platform/files/file_io.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/tcolor.h"
#include "run/instrument_protocol.h"
#include "service/console_exchange.h"
#include "service/full_cycle.h"
#include "service/threshold_report.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr TColor Silver = 0xC0C0C0;
// Fam, Rox and Cy5 blue, Hex green.
constexpr TColor Bar_Colors[4] = {0xFF0000, 0x00FF00, 0xFF0000, 0xFF0000};

} // namespace

TForm_Check::TForm_Check(QWidget* owner) : QDialog(owner)
{
    Setup_Design(this);
    connect(Fluor_type, &QComboBox::activated, this, &TForm_Check::Fluor_typeCloseUp);
    connect(Button_Save, &QPushButton::clicked, this, &TForm_Check::Button_SaveClick);
    connect(Button_Ok, &QPushButton::clicked, this, &TForm_Check::Button_OkClick);
}

void TForm_Check::FormShow()
{
    // Labels and values are paired by index in the order Fam, Hex, Rox, Cy5.
    QLabel* const labels[] = {Label1, Label2, Label3, Label4};
    QLabel* const values[] = {fam_value, hex_value, rox_value, cy5_value};
    for (size_t k = 0; k < 4; ++k) {
        double value = 0;
        scan_double(values[k]->text(), value);
        if (value != 0)
            continue;
        values[k]->clear();
        labels[k]->setEnabled(false);
        QPalette palette = values[k]->palette();
        palette.setColor(QPalette::Window, to_qcolor(Silver));
        values[k]->setPalette(palette);
        values[k]->setAutoFillBackground(true);
    }
    Fluor_type->setCurrentIndex(0);
    Fluor_typeCloseUp();
}

void TForm_Check::Fluor_typeCloseUp()
{
    // An empty combo box gives index -1, which the clamp turns into channel 0.
    const int channel = std::clamp(Fluor_type->currentIndex(), 0, 3);
    QChart* chart = Chart_Treshold->chart();
    // The previous bars and line are removed. The two axes stay attached to the chart and are
    // reused.
    chart->removeAllSeries();

    auto* bars = new QBarSeries;
    bars->setBarWidth(0.35);
    auto* set = new QBarSet(QString());
    set->append(0);  // position 0, outside the axis: the bars stand at 1..12
    // The maximum starts at the threshold so that the line stays inside the range. Example:
    // threshold 40 with bars up to 30 gives top 40, and the axis runs to 44 before nice numbers
    // are applied.
    double top = Check_Threshold[size_t(channel)];
    for (double v : Check_Values[size_t(channel)]) {
        set->append(v);
        top = std::max(top, v);
    }
    set->setColor(to_qcolor(Bar_Colors[channel]));
    bars->append(set);
    chart->addSeries(bars);
    bars->attachAxis(Chart_Positions_Axis);
    bars->attachAxis(Chart_Values_Axis);

    auto* line = new QLineSeries;
    // The line spans from 0.5 to 12.5, the outer edges of the twelve bar positions.
    line->append(0.5, Check_Threshold[size_t(channel)]);
    line->append(12.5, Check_Threshold[size_t(channel)]);
    line->setPen(QPen(Qt::black, 2));
    chart->addSeries(line);
    line->attachAxis(Chart_Positions_Axis);
    line->attachAxis(Chart_Values_Axis);

    // Leaves 10% headroom above the highest value. When every value and the threshold are 0, the
    // range falls back to 0..1.
    Chart_Values_Axis->setRange(0, top > 0 ? top * 1.1 : 1);
    Chart_Values_Axis->applyNiceNumbers();
    Chart_Treshold->setFocus();
}

void TForm_Check::Button_SaveClick()
{
    QString serial;
    QString identity;
    // The serial number is taken from the "V" reply and, if that holds none, from the "v" reply.
    // When the first exchange fails, nothing more is asked and the serial stays empty.
    if (Send_Command(command_text("V"), identity)) {
        serial = serial_in_reply(identity);
        if (serial.isEmpty()) {
            QString parameters;
            Send_Command(command_text("v"), parameters);
            serial = serial_in_reply(parameters);
        }
    }

    const QString path = Save_File_Dialog(
        {QString(), "пороги чувствительности (*.dat)", "dat", QString(), threshold_report_name(serial)});
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    Threshold_Report report;
    report.serial = serial;
    report.date = QDate::currentDate();
    report.cycle_seconds = FullTime->text();
    // The values are taken as their texts, so a channel emptied by FormShow is written empty.
    report.values = {fam_value->text(), hex_value->text(), rox_value->text(), cy5_value->text()};
    if (!replace_file(path, threshold_report_bytes(report)))
        Application_MessageBox("Не удалось записать файл\r\n" + path, "Внимание", MB_OK | MB_ICONERROR);
}

void TForm_Check::Button_OkClick()
{
    accept();
}
