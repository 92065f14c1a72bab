/*
 * Bar chart for the service console. Each setter stores a channel's bars, colour, visibility or
 * mark flag and rebuilds the whole series through Refresh. The two axes are created once in the
 * constructor and kept; only the series are replaced on each rebuild.
 */
#include "service/console_chart.h"

#include "forms/design_controls.h"
#include "platform/text/decimal_separator.h"
#include "platform/widgets/tcolor.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

Console_Chart::Console_Chart(QWidget* parent)
    : QChartView(new QChart, parent), positions_(new QValueAxis), values_(new QValueAxis)
{
    colors_ = {to_qcolor(clBlue), to_qcolor(clLime), to_qcolor(33023), to_qcolor(clFuchsia)};
    chart()->legend()->hide();
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->setBackgroundRoundness(0);
    // The positions axis spans half a step beyond 1 and 12, and TicksDynamic anchored at 1 puts a
    // tick on every integer.
    positions_->setRange(0.5, 12.5);
    positions_->setTickType(QValueAxis::TicksDynamic);
    positions_->setTickAnchor(1);
    positions_->setTickInterval(1);
    positions_->setLabelFormat("%.0f");
    chart()->addAxis(positions_, Qt::AlignBottom);
    chart()->addAxis(values_, Qt::AlignLeft);
    // Values as the console's fields write them; only axes already added learn it.
    chart()->setLocalizeNumbers(true);
    setInteractive(false);
    setRenderHint(QPainter::Antialiasing, false);
    Refresh();
}

void Console_Chart::Set_Bars(const Bar_Table& bars)
{
    // has_bars_ tells callers whether the bars are real data or still the zero-filled default.
    bars_ = bars;
    has_bars_ = true;
    Refresh();
}

void Console_Chart::Set_Color(int channel, const QColor& color)
{
    colors_[size_t(channel)] = color;
    Refresh();
}

void Console_Chart::Set_Visible(int channel, bool visible)
{
    visible_[size_t(channel)] = visible;
    Refresh();
}

void Console_Chart::Set_Marks(int channel, bool shown)
{
    marks_[size_t(channel)] = shown;
    Refresh();
}

void Console_Chart::Refresh()
{
    // QChart::removeAllSeries also deletes the old series, so each refresh builds the bar sets
    // anew.
    chart()->removeAllSeries();
    auto* series = new QBarSeries;
    series->setBarWidth(0.55);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat("@value");
    series->setLabelsAngle(-90);  // upright beside each other instead of over the neighbours
    // Only visible channels feed the maximum, so hiding a tall channel rescales the chart to the
    // rest.
    double top = 0;
    for (size_t k = 0; k < 4; ++k) {
        if (!visible_[k])
            continue;
        auto* set = new QBarSet(QString());
        for (double v : bars_[k]) {
            set->append(v);
            top = std::max(top, v);
        }
        set->setColor(colors_[k]);
        set->setBorderColor(colors_[k].darker(140));
        // A transparent label hides the value but keeps the label's place, so the bars do not
        // shift when marks are toggled.
        set->setLabelColor(marks_[k] ? QColor(Qt::black) : QColor(Qt::transparent));
        set->setLabelFont(design_font(false));
        series->append(set);
    }
    // Set on each refresh, so the bar labels follow the current program number locale.
    chart()->setLocale(program_number_locale());
    chart()->addSeries(series);
    series->attachAxis(positions_);
    series->attachAxis(values_);
    // 15% headroom leaves room for the upright labels above the tallest bar. With no visible
    // channel, or all values 0, the range falls back to 0..1.
    values_->setRange(0, top > 0 ? top * 1.15 : 1);
    values_->applyNiceNumbers();
    // Nice steps are 1, 2 or 5 times a power of ten: as many decimals as the step has.
    const double step = (values_->max() - values_->min()) / std::max(values_->tickCount() - 1, 1);
    values_->setLabelFormat(QString("%.%1f").arg(std::max(0, int(std::ceil(-std::log10(step) - 1e-9)))));
}
