#include "app/result_chart.h"

#include "platform/text/decimal_separator.h"

#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Limit lines run from above the first tube to below the last.
constexpr double Line_Start = -1;
constexpr double Line_End = Max_Shown_Tubes;
constexpr double Zero_Line = 0.0001;
// A tube's bars together are this part of a grid row step high and begin
// this many pixels below the top of the tube's row: the plot ends a few
// pixels above the last row in view, where the value labels begin.
constexpr double Bar_Width = 0.6;
constexpr double Bars_Below_Row_Top = 1;

// The value labels stand where the axis's own would: their tops this far
// below the plot, in the chart theme's label colour.
constexpr double Value_Label_Top = 4.5;
const QColor Value_Label_Color(0x40, 0x40, 0x44);

// A value label of the chart, knowing the value it stands under.
class Value_Label : public QGraphicsSimpleTextItem {
public:
    enum { Type = UserType + 1 };

    Value_Label(const QString& text, double value, QGraphicsItem* chart)
        : QGraphicsSimpleTextItem(text, chart), value(value)
    {
    }

    int type() const override { return Type; }

    const double value;
};

// m times ten to the power e, rounded once: 5 / 100 is the double nearest
// to 0.05, 5 * 0.01 need not be.
double round_step(int mantissa, int exponent)
{
    return exponent < 0 ? mantissa / std::pow(10.0, -exponent) : mantissa * std::pow(10.0, exponent);
}

// The chart's width, known from its view before the chart is first laid out.
double chart_width(const QChart* chart)
{
    if (chart->size().width() > 0)
        return chart->size().width();
    const QList<QGraphicsView*> views = chart->scene() ? chart->scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() ? 0 : views.first()->width();
}

} // namespace

Chart_Model chart_model(const std::array<QStringList, 4>& channel_texts, const std::array<float, 8>& limits,
                        bool multiplex, QColor fam_color, QColor hex_color)
{
    Chart_Model model;
    model.colors = {fam_color, hex_color, QColor(255, 128, 0), QColor(255, 0, 255)};
    for (size_t k = 0; k < 4; ++k)
        for (const QString& text : channel_texts[k].mid(0, Max_Shown_Tubes))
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
    return top > 0 && std::isfinite(top) ? top : 1;
}

QString value_tick_label(double value, int decimals)
{
    return FloatToStrF(value, 15, decimals);
}

Value_Ticks value_ticks(double top, double axis_pixels, const std::function<double(const QString&)>& label_width)
{
    if (!(top > 0) || !std::isfinite(top))
        return {};
    const double digit = qMax(label_width("0"), 1.0);
    const double gap = 2 * digit;
    // No label is narrower than one digit: a finer step cannot fit.
    const double finest = top / qMax(axis_pixels, 1.0) * (digit + gap);
    if (!(finest > 0) || !std::isfinite(finest))
        return {top, 0};  // at the ends of the doubles: the 0 and the top alone
    for (int exponent = int(std::floor(std::log10(finest)));; ++exponent) {
        for (int mantissa : {1, 2, 5}) {
            const double step = round_step(mantissa, exponent);
            if (!std::isfinite(step))
                return {top, 0};
            if (step < finest)
                continue;
            const int decimals = qMax(0, -exponent);
            double widest = 0;
            int labels = 0;
            for (; labels * step <= top; ++labels)
                widest = qMax(widest, label_width(value_tick_label(labels * step, decimals)));
            // The first and the last label reach half their width past the
            // axis's ends; the chart gives each label an equal share of the
            // axis and cuts a label that is wider. A step beyond the top
            // leaves the 0 alone: no coarser step has fewer labels.
            if ((axis_pixels - widest) / labels >= widest + gap || step > top)
                return {step, decimals};
        }
    }
}

void show_chart_model(QChart* chart, const Chart_Axes& axes, const Chart_Model& model)
{
    QValueAxis* value_axis = axes.values;
    // Attaching a series sets the axis to the series' range, which the old
    // step could cut into millions of ticks: a fixed few until fitted again.
    value_axis->setTickType(QValueAxis::TicksFixed);
    chart->removeAllSeries();

    // Drawn from the top of each tube's row down, as the grid's columns
    // run: Fam, Hex, Rox, Cy5.
    // The chart makes a drawn bar for every tube in the range of the bars'
    // axis only, and until the axes are attached that range is every tube:
    // the sets are attached empty and filled once the axes hold the range.
    auto* bars = new QHorizontalBarSeries;
    bars->setBarWidth(Bar_Width);
    std::vector<std::pair<QBarSet*, const QList<double>*>> sets;
    for (int k = 0; k < 4; ++k) {
        if (!model.visible[size_t(k)])
            continue;
        auto* set = new QBarSet(QString());
        set->setColor(model.colors[size_t(k)]);
        set->setBorderColor(model.colors[size_t(k)].darker(130));
        bars->append(set);
        sets.emplace_back(set, &model.bars[size_t(k)]);
    }
    chart->addSeries(bars);
    bars->attachAxis(axes.bars);
    bars->attachAxis(value_axis);
    for (const auto& [set, values] : sets)
        set->append(*values);

    for (const Chart_Line& line : model.lines) {
        auto* series = new QLineSeries;
        series->append(line.value, Line_Start);
        series->append(line.value, Line_End);
        QPen pen(line.color);
        pen.setStyle(line.style);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(value_axis);
        series->attachAxis(axes.tubes);
    }
    // Qt adds the step up tick by tick; the tick on the largest value itself
    // must not be lost to the rounding of that sum.
    const double top = chart_value_max(model);
    const double end = top + top * 1e-12;
    value_axis->setRange(0, std::isfinite(end) ? end : top);
    fit_value_ticks(chart, value_axis);
}

void align_bars_with_rows(QChart* chart, QValueAxis* bar_axis, double first_row_top, double row_step, int first_tube)
{
    const QRectF plot = chart->plotArea();
    if (!(plot.height() > 0) || !(row_step > 0))
        return;
    // One unit of the axis is one row step; the reversed axis runs down
    // from its minimum at the plot's top to the centre of the first tube's bars.
    const double first_bars_centre = first_row_top + Bars_Below_Row_Top + Bar_Width * row_step / 2;
    const double min = first_tube - (first_bars_centre - plot.top()) / row_step;
    bar_axis->setRange(min, min + plot.height() / row_step);
}

void fit_value_ticks(QChart* chart, QValueAxis* value_axis)
{
    qreal left, top, right, bottom;
    chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const double room = chart_width(chart) - left - right - chart->margins().left() - chart->margins().right();
    const QFontMetricsF metrics(value_axis->labelsFont());
    const Value_Ticks ticks = value_ticks(value_axis->max(), room, [&metrics](const QString& label) {
        return metrics.horizontalAdvance(label);
    });
    value_axis->setTickAnchor(0);
    value_axis->setTickInterval(ticks.step);
    value_axis->setLabelFormat(QString("%.%1f").arg(ticks.decimals));
    value_axis->setTickType(QValueAxis::TicksDynamic);

    for (QGraphicsItem* item : chart->childItems())
        if (item->type() == Value_Label::Type)
            delete item;
    for (int i = 0; i * ticks.step <= value_axis->max(); ++i) {
        auto* label = new Value_Label(value_tick_label(i * ticks.step, ticks.decimals), i * ticks.step, chart);
        label->setFont(value_axis->labelsFont());
        label->setBrush(Value_Label_Color);
    }
    place_value_labels(chart, value_axis);
}

void place_value_labels(QChart* chart, const QValueAxis* value_axis)
{
    const QRectF plot = chart->plotArea();
    const double span = value_axis->max() - value_axis->min();
    for (QGraphicsItem* item : chart->childItems()) {
        if (item->type() != Value_Label::Type)
            continue;
        auto* label = static_cast<Value_Label*>(item);
        label->setVisible(span > 0 && plot.width() > 0);
        const double x = plot.left() + (label->value - value_axis->min()) / span * plot.width();
        label->setPos(QPointF(x - label->boundingRect().width() / 2, plot.bottom() + Value_Label_Top).toPoint());
    }
}
