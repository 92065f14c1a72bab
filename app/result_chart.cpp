#include "app/result_chart.h"

#include "platform/decimal_separator.h"

#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QValueAxis>

namespace {

constexpr int Max_Chart_Tubes = 500;
// Limit lines run from above the first tube to below the last.
constexpr double Line_Start = -1;
constexpr double Line_End = 500;
constexpr double Zero_Line = 0.0001;

} // namespace

Chart_Model chart_model(const std::array<QStringList, 4>& channel_texts, const std::array<float, 8>& limits,
                        bool multiplex, QColor fam_color, QColor hex_color)
{
    Chart_Model model;
    model.colors = {fam_color, hex_color, QColor(255, 128, 0), QColor(255, 0, 255)};
    for (size_t k = 0; k < 4; ++k)
        for (const QString& text : channel_texts[k].mid(0, Max_Chart_Tubes))
            model.bars[k].append(text_to_float(text.trimmed()).value_or(0.0));
    if (multiplex)
        model.lines = {{Zero_Line, Qt::black}};
    else
        model.lines = {{limits[0], Qt::red}, {limits[1], Qt::yellow}, {limits[2], Qt::black, Qt::DotLine}};
    return model;
}

double chart_value_max(const Chart_Model& model)
{
    double top = 0;
    for (size_t k = 0; k < 4; ++k)
        if (model.visible[k])
            for (double v : model.bars[k])
                top = qMax(top, v);
    for (const Chart_Line& line : model.lines)
        top = qMax(top, line.value);
    return top > 0 ? top : 1;
}

void show_chart_model(QChart* chart, QValueAxis* tube_axis, QValueAxis* value_axis, const Chart_Model& model)
{
    chart->removeAllSeries();

    // Drawn from the bottom of each tube's row up: Cy5, Rox, Hex, Fam.
    auto* bars = new QHorizontalBarSeries;
    bars->setBarWidth(0.65);
    for (int k = 3; k >= 0; --k) {
        if (!model.visible[size_t(k)])
            continue;
        auto* set = new QBarSet(QString());
        set->append(QList<qreal>(model.bars[size_t(k)].cbegin(), model.bars[size_t(k)].cend()));
        set->setColor(model.colors[size_t(k)]);
        set->setBorderColor(model.colors[size_t(k)].darker(130));
        bars->append(set);
    }
    chart->addSeries(bars);
    bars->attachAxis(value_axis);
    bars->attachAxis(tube_axis);

    for (const Chart_Line& line : model.lines) {
        auto* series = new QLineSeries;
        series->append(line.value, Line_Start);
        series->append(line.value, Line_End);
        QPen pen(line.color);
        pen.setStyle(line.style);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(value_axis);
        series->attachAxis(tube_axis);
    }
    value_axis->setRange(0, chart_value_max(model));
}
