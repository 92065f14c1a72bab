#include "main_form_fixture.h"
#include "platform/message_boxes.h"
#include "platform/string_grid.h"
#include "serve_events.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QMouseEvent>
#include <QScrollBar>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

class ResultChart : public Main_Form_Test {
protected:
    void load(int code, int tubes = 3)
    {
        QStringList fam, hex;
        for (int i = 0; i < tubes; ++i) {
            fam << QString::number(i + 1);
            hex << "2";
        }
        fam[1] = "abc";
        hex[1] = "";
        Prot.Col_Fam[0] = list_text(fam);
        Prot.Col_Hex[0] = list_text(hex);
        Prot.Test_Amount[0] = tubes;
        Prot.Test_Code[0] = code;
        Prot.Test_Lim[0] = {1.5f, 3.0f, 1.25f, 0, 0, 0, 0, 0};
        Result_Colors[5] = 0xFF0000;
        Result_Colors[6] = 0x00FF00;
        form->TestEnable->clear();
        form->TestEnable->addItems({"T"});
    }

    // A test whose largest value is `top`, without limit lines beyond it.
    void load_maximum(double top)
    {
        const auto number = [](double v) { return QString::number(v, 'g', 17); };
        Prot.Col_Fam[0] = list_text({number(top / 4), number(top / 2), number(top)});
        Prot.Col_Hex[0] = list_text({number(top / 8), "", ""});
        Prot.Test_Amount[0] = 3;
        Prot.Test_Code[0] = 0xA4;
        Prot.Test_Lim[0] = {};
        form->TestEnable->clear();
        form->TestEnable->addItems({"T"});
    }
};

namespace {

struct Shown_Label {
    QString text;
    double centre;  // x in the chart
};

// The value axis's labels as the chart shows them, from left to right.
std::vector<Shown_Label> value_labels(QChart* chart)
{
    std::vector<Shown_Label> labels;
    for (QGraphicsItem* item : chart->scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF box = text->sceneBoundingRect();
        if (box.top() >= chart->plotArea().bottom())
            labels.push_back({text->toPlainText(), box.center().x()});
    }
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.centre < b.centre; });
    return labels;
}

// The ticks a value axis shows, from its properties: every interval from
// the anchor, within the range.
std::vector<double> axis_ticks(const QValueAxis& axis)
{
    std::vector<double> ticks;
    if (axis.tickType() != QValueAxis::TicksDynamic) {
        for (int i = 0; i < axis.tickCount(); ++i)
            ticks.push_back(axis.min() + i * (axis.max() - axis.min()) / (axis.tickCount() - 1));
        return ticks;
    }
    const double interval = axis.tickInterval();
    const double first = axis.tickAnchor() - std::floor((axis.tickAnchor() - axis.min()) / interval) * interval;
    for (double v = first; v <= axis.max(); v += interval)
        ticks.push_back(v);
    return ticks;
}

bool is_round_step(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / power;
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9;
}

} // namespace

TEST_F(ResultChart, ValueAxisLabelsStandOnRoundTicksAndTellTheirValues)
{
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    QChart* chart = form->Chart->chart();
    // 0.6 .. 0.06: Qt sums the step tick by tick and overshoots their top.
    const double tops[] = {0.875 * 4, 3.0, 1.0, 11.5, 0.3,  1234.0, 0.875, 0.05,
                           47.0,      1e6, 2e-4, 0.6, 1.4, 0.7,    0.15,  0.06};
    for (double top : tops) {
        load_maximum(top);
        QCoreApplication::processEvents();
        const QValueAxis& axis = *form->Chart_Bottom_Axis;
        EXPECT_DOUBLE_EQ(axis.min(), 0) << top;
        EXPECT_NEAR(axis.max(), top, top * 1e-9) << top;

        // Ticks from 0 by a round step up to the largest value.
        const std::vector<double> ticks = axis_ticks(axis);
        ASSERT_GE(ticks.size(), 2u) << top;
        const double step = ticks[1] - ticks[0];
        EXPECT_EQ(ticks[0], 0) << top;
        EXPECT_TRUE(is_round_step(step)) << top << " step " << step;
        EXPECT_GT(ticks.back() + step, top) << top;
        if (std::abs(std::round(top / step) * step - top) < step * 1e-9)
            EXPECT_NEAR(ticks.back(), top, step * 1e-9) << top;  // a largest value on a tick has its label

        // Each label the chart shows is its tick's value, standing at that value.
        const std::vector<Shown_Label> labels = value_labels(chart);
        ASSERT_EQ(labels.size(), ticks.size()) << top;
        const QRectF plot = chart->plotArea();
        for (size_t i = 0; i < ticks.size(); ++i) {
            const std::string text = labels[i].text.toStdString();
            EXPECT_EQ(text, QString::asprintf(axis.labelFormat().toLatin1(), ticks[i]).toStdString()) << top;
            EXPECT_NEAR(labels[i].text.toDouble(), double(i) * step, step * 1e-9) << top << " " << text;
            const double tick_x = plot.left() + ticks[i] / axis.max() * plot.width();
            EXPECT_NEAR(labels[i].centre, tick_x, 1.5) << top << " " << text;
        }
    }
}

TEST_F(ResultChart, WiderChartFitsMoreValueLabels)
{
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load_maximum(11.5);
    QCoreApplication::processEvents();
    const double design_step = form->Chart_Bottom_Axis->tickInterval();
    form->Chart->resize(form->Chart->width() * 3, form->Chart->height());
    QCoreApplication::processEvents();
    EXPECT_LT(form->Chart_Bottom_Axis->tickInterval(), design_step);
}

TEST_F(ResultChart, LargestNumberStillGivesAFiniteAxis)
{
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load_maximum(std::numeric_limits<double>::max());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Chart_Bottom_Axis->max(), std::numeric_limits<double>::max());
    EXPECT_TRUE(std::isfinite(form->Chart_Bottom_Axis->tickInterval()));
}

TEST(ValueTicks, FinestRoundStepWhoseLabelsStandApart)
{
    const auto six_per_character = [](const QString& label) { return 6.0 * label.size(); };
    const struct {
        double top;
        double step;
        int decimals;
    } cases[] = {
        {3.5, 1, 0},  // eight labels "0.0" .. "3.5" would not leave two digits between them
        {3.0, 1, 0},  {1.0, 0.2, 1}, {11.5, 2, 0}, {0.3, 0.1, 1}, {1234, 500, 0}, {1e6, 5e5, 0},
        {0, 1, 0},  // nothing to show
    };
    for (const auto& c : cases) {
        const Value_Ticks ticks = value_ticks(c.top, 223, six_per_character);
        EXPECT_DOUBLE_EQ(ticks.step, c.step) << c.top;
        EXPECT_EQ(ticks.decimals, c.decimals) << c.top;
    }
    for (double no_room : {10.0, 0.0, -5.0})
        EXPECT_GT(value_ticks(3.5, no_room, six_per_character).step, 3.5) << no_room;  // the 0 alone
    for (double extreme : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()})
        for (double room : {223.0, 1.0})
            EXPECT_TRUE(std::isfinite(value_ticks(extreme, room, six_per_character).step)) << extreme << " " << room;
    EXPECT_EQ(value_tick_label(0.1 + 0.2, 1), "0.3");
    EXPECT_EQ(value_tick_label(1500, 0), "1500");

    // Over many ranges: a round step, labels that read back as their tick's
    // value, and each label's share of the axis wider than the label.
    for (double top = 1e-5; top < 1e9; top *= 1.37) {
        const Value_Ticks ticks = value_ticks(top, 223, six_per_character);
        EXPECT_TRUE(is_round_step(ticks.step)) << top;
        EXPECT_EQ(value_tick_label(ticks.step, ticks.decimals).toDouble(), ticks.step) << top;
        const double labels = std::floor(top / ticks.step) + 1;
        const double widest = six_per_character(value_tick_label((labels - 1) * ticks.step, ticks.decimals));
        EXPECT_GE((223 - widest) / labels, widest + 12) << top;
    }
}

TEST_F(ResultChart, BarsPerTubeWithLimitLines)
{
    load(0xA4);
    const Chart_Model& chart = form->Chart_Data;
    EXPECT_EQ(chart.bars[0], (QVector<double>{1, 0, 3}));  // "abc" is a zero bar at its own place
    EXPECT_EQ(chart.bars[1], (QVector<double>{2, 0, 2}));
    EXPECT_EQ(chart.bars[2], (QVector<double>{0, 0, 0}));
    EXPECT_EQ(chart.colors[0], QColor(0, 0, 255));
    EXPECT_EQ(chart.colors[1], QColor(0, 255, 0));
    ASSERT_EQ(chart.lines.size(), 3);
    EXPECT_DOUBLE_EQ(chart.lines[0].value, 1.5);
    EXPECT_EQ(chart.lines[1].color, QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(chart.lines[2].value, 1.25);
    EXPECT_NEAR(form->Chart_Bottom_Axis->max(), 3.0, 1e-9);
}

TEST_F(ResultChart, BoxesFollowTheChannelsTheTestUses)
{
    load(0xA4);
    EXPECT_FALSE(form->CheckBox_rox->isEnabled() || form->CheckBox_rox->isChecked());
    EXPECT_FALSE(form->CheckBox_cy5->isEnabled() || form->CheckBox_cy5->isChecked());
    EXPECT_TRUE(form->CheckBox_fam->isChecked() && form->CheckBox_hex->isChecked());
    EXPECT_EQ(form->Chart_Data.visible, (std::array<bool, 4>{true, true, false, false}));

    form->CheckBox_fam->setChecked(false);  // by code, as a click would
    EXPECT_FALSE(form->Chart_Data.visible[0]);
    EXPECT_NEAR(form->Chart_Bottom_Axis->max(), 3.0, 1e-9);  // the high limit line remains

    form->TestEnableExit();
    EXPECT_TRUE(form->CheckBox_fam->isChecked());
    EXPECT_TRUE(form->Chart_Data.visible[0]);
}

// The chart holds every value of the model, and draws bars only for the rows in view.
TEST_F(ResultChart, ChartDrawsTheModelsBarsForTheRowsInView)
{
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load(0xA4, 500);
    QCoreApplication::processEvents();
    QChart* chart = form->Chart->chart();
    const QList<QAbstractSeries*> series = chart->series();
    ASSERT_EQ(series.size(), 4);  // the bars, then the three limit lines
    const auto* bars = qobject_cast<QHorizontalBarSeries*>(series[0]);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);  // drawn from the bottom up: Hex, then Fam
    const auto values = [](const QBarSet* set) {
        QVector<double> v;
        for (int i = 0; i < set->count(); ++i)
            v.append(set->at(i));
        return v;
    };
    EXPECT_EQ(values(bars->barSets()[0]), form->Chart_Data.bars[1]);
    EXPECT_EQ(values(bars->barSets()[1]), form->Chart_Data.bars[0]);
    for (QAbstractSeries* s : series)
        EXPECT_EQ(s->attachedAxes().size(), 2);

    int drawn_bars = 0;
    for (QGraphicsItem* item : chart->scene()->items())
        if (const auto* rect = dynamic_cast<QGraphicsRectItem*>(item))
            drawn_bars += rect->brush().color() == form->Chart_Data.colors[0]
                || rect->brush().color() == form->Chart_Data.colors[1];
    // The axis shows about a dozen rows; a bar item for every tube would be 1000.
    EXPECT_GT(drawn_bars, 0);
    EXPECT_LT(drawn_bars, 2 * 20);
}

TEST_F(ResultChart, MultiplexTestDrawsOnlyTheZeroLine)
{
    load(0x90);
    ASSERT_EQ(form->Chart_Data.lines.size(), 1);
    EXPECT_DOUBLE_EQ(form->Chart_Data.lines[0].value, 0.0001);
    EXPECT_EQ(form->Chart_Data.lines[0].color, QColor(Qt::black));
}

TEST_F(ResultChart, TubeAxisFollowsTheGridsTopRow)
{
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->min(), 0);
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->max(), 11.5);
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load(0xA4, 40);
    QCoreApplication::processEvents();
    form->GRID->verticalScrollBar()->setValue(1);
    EXPECT_EQ(form->GRID->TopRow(), 2);
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->min(), 1);
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->max(), 12.5);
}

TEST_F(ResultChart, NoTestEmptiesTheChart)
{
    load(0xA4);
    form->TestEnable->clear();
    form->TestEnableExit();
    EXPECT_TRUE(form->Chart_Data.bars[0].isEmpty());
    EXPECT_TRUE(form->Chart_Data.lines.isEmpty());
}

TEST_F(ResultChart, ClickOnABoxStandsAfterTheSelectorsListWasOpened)
{
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load(0xA4);
    form->TestEnable->setVisible(true);
    const auto activate = [this] {
        form->activateWindow();
        ASSERT_TRUE(serve_until([this] { return form->isActiveWindow(); }, std::chrono::seconds(5)));
    };
    activate();
    // The operator opens the selector's list and dismisses it: the selector keeps the focus.
    form->TestEnable->setFocus();
    form->TestEnable->showPopup();
    form->TestEnable->hidePopup();
    activate();
    ASSERT_TRUE(form->TestEnable->hasFocus());

    QCheckBox* fam = form->CheckBox_fam;
    const QPointF middle = fam->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, fam->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, fam->mapToGlobal(middle), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(fam, &press);
    QApplication::sendEvent(fam, &release);
    EXPECT_FALSE(fam->isChecked());
    EXPECT_FALSE(form->Chart_Data.visible[0]);
    EXPECT_TRUE(form->Chart_Data.visible[1]);
    EXPECT_TRUE(form->GRID->hasFocus());

    // Opening the list again is not leaving the selector; leaving it reloads the test.
    form->TestEnable->setFocus();
    form->TestEnable->showPopup();
    form->TestEnable->hidePopup();
    activate();
    EXPECT_FALSE(fam->isChecked());
    form->GRID->setFocus();
    EXPECT_TRUE(fam->isChecked());
    EXPECT_TRUE(form->Chart_Data.visible[0]);
}
