#include "app/channel_word.h"
#include "app/set_ini.h"
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/string_grid.h"
#include "serve_events.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QScrollBar>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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
        load_texts(code, {fam, hex, {}, {}});
    }

    // `tubes` tubes with a value above zero in every channel, unlike in each
    // channel and from tube to tube, under the channel word `code`.
    void load_channels(int code, int tubes)
    {
        std::array<QStringList, 4> texts;
        for (int i = 0; i < tubes; ++i)
            for (int k = 0; k < 4; ++k)
                texts[size_t(k)] << QString::number(1 + k + i % 7);
        load_texts(code, texts);
    }

    // A test of the channels' texts, as many tubes as Fam has, selected.
    void load_texts(int code, const std::array<QStringList, 4>& texts)
    {
        Prot.Col_Fam[0] = list_text(texts[0]);
        Prot.Col_Hex[0] = list_text(texts[1]);
        Prot.Col_Rox[0] = list_text(texts[2]);
        Prot.Col_Cy5[0] = list_text(texts[3]);
        Prot.Test_Amount[0] = int(texts[0].size());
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

// The value axis's labels as the chart shows them, from left to right:
// the texts below the plot that are seen.
std::vector<Shown_Label> value_labels(QChart* chart)
{
    std::vector<Shown_Label> labels;
    for (QGraphicsItem* item : chart->scene()->items()) {
        QString shown;
        if (const auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->defaultTextColor().alpha() > 0)
            shown = text->toPlainText();
        else if (const auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item);
                 simple && simple->brush().color().alpha() > 0)
            shown = simple->text();
        if (!item->isVisible() || shown.isEmpty())
            continue;
        const QRectF box = item->sceneBoundingRect();
        if (box.top() >= chart->plotArea().bottom())
            labels.push_back({shown, box.center().x()});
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

// A bar as the user sees it: its colour and its rectangle in the chart.
struct Shown_Bar {
    QColor color;
    QRectF rect;
};

// The bars of the given colours that the chart shows: the chart clips
// whatever lies beyond its plot.
std::vector<Shown_Bar> shown_bars(QChart* chart, const std::array<QColor, 4>& colors)
{
    std::vector<Shown_Bar> bars;
    for (QGraphicsItem* item : chart->scene()->items()) {
        const auto* bar = dynamic_cast<QGraphicsRectItem*>(item);
        if (!bar || !bar->isVisible() || std::find(colors.begin(), colors.end(), bar->brush().color()) == colors.end())
            continue;
        const QRectF rect = chart->mapRectFromScene(bar->mapRectToScene(bar->rect()));
        if (rect.intersects(chart->plotArea()))
            bars.push_back({bar->brush().color(), rect});
    }
    return bars;
}

struct Row_Span {
    double top;
    double bottom;
};

struct Rows_In_View {
    int first_tube;
    std::vector<Row_Span> rows;
};

// The tube rows wholly in view in the grid, from the top, in the chart's
// heights, found through the screen.
Rows_In_View rows_in_view(const TMain_Form& form)
{
    const TStringGrid& grid = *form.GRID;
    QChart* chart = form.Chart->chart();
    Rows_In_View in_view{-1, {}};
    for (int row = 0; row < grid.rowCount(); ++row) {
        const int y = grid.rowViewportPosition(row);
        if (y < 0)
            continue;
        if (y + grid.rowHeight(row) > grid.viewport()->height())
            break;
        if (in_view.first_tube < 0)
            in_view.first_tube = row;
        const QPoint on_screen = grid.viewport()->mapToGlobal(QPoint(0, y));
        const double top = chart->mapFromScene(form.Chart->mapToScene(form.Chart->mapFromGlobal(on_screen))).y();
        in_view.rows.push_back({top, top + grid.RowHeight()});
    }
    return in_view;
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
        if (std::abs(std::round(top / step) * step - top) < step * 1e-9) {
            EXPECT_NEAR(ticks.back(), top, step * 1e-9) << top;  // a largest value on a tick has its label
        }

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

// The value axis writes its numbers as the grid beside it writes its own:
// with the desktop's decimal comma.
TEST_F(ResultChart, ValueAxisWritesNumbersAsTheGridDoes)
{
    Dialog_Script script;  // start-up finds no settings file
    override_decimal_separator(u',');
    form->show();
    load_texts(0xA4, {QStringList{"3,50", "1,25", "0,75"}, {"0,5", "0,5", "0,5"}, {}, {}});
    QCoreApplication::processEvents();
    ASSERT_EQ(form->GRID->Cells(3, 1).trimmed(), "3,50");

    const std::vector<Shown_Label> labels = value_labels(form->Chart->chart());
    const std::vector<double> ticks = axis_ticks(*form->Chart_Bottom_Axis);
    ASSERT_EQ(labels.size(), ticks.size());
    ASSERT_GT(ticks[1] - ticks[0], 0);
    ASSERT_LT(ticks[1] - ticks[0], 1) << "labels with decimals";
    for (size_t i = 0; i < ticks.size(); ++i) {
        const QString text = labels[i].text;
        EXPECT_TRUE(text.contains(u',') && !text.contains(u'.')) << text.toStdString();
        EXPECT_NEAR(QString(text).replace(u',', u'.').toDouble(), ticks[i], 1e-9) << text.toStdString();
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
    override_decimal_separator(u'.');  // labels are written in it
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
    override_decimal_separator(std::nullopt);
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

// Each tube in view shows one bar per channel shown, whole within the plot
// and beside the tube's grid row, as long as its value; no other bar shows.
// The tube axis keeps the range the grid's top row gives it.
TEST_F(ResultChart, EveryTubesBarsStandBesideItsGridRow)
{
    const auto expect_bars_beside_rows = [this](const std::string& what, int tubes, int rows_in_window) {
        QChart* chart = form->Chart->chart();
        const QRectF plot = chart->plotArea();
        const Chart_Model& model = form->Chart_Data;
        const std::vector<Shown_Bar> bars = shown_bars(chart, model.colors);
        const auto [first_tube, rows] = rows_in_view(*form);
        ASSERT_EQ(int(rows.size()), rows_in_window) << what;
        size_t expected = 0;
        for (size_t r = 0; r < rows.size() && first_tube + int(r) < tubes; ++r) {
            const int tube = first_tube + int(r);
            for (size_t k = 0; k < 4; ++k) {
                if (!model.visible[k])
                    continue;
                ++expected;
                const std::string bar_name =
                    what + ": tube " + std::to_string(tube + 1) + " channel " + std::to_string(k);
                const auto beside = std::find_if(bars.begin(), bars.end(), [&](const Shown_Bar& bar) {
                    return bar.color == model.colors[k] && bar.rect.center().y() > rows[r].top
                        && bar.rect.center().y() < rows[r].bottom;
                });
                ASSERT_NE(beside, bars.end()) << bar_name;
                const QRectF rect = beside->rect;
                EXPECT_TRUE(plot.contains(rect)) << bar_name;
                EXPECT_GE(rect.top(), rows[r].top) << bar_name;
                EXPECT_LE(rect.bottom(), rows[r].bottom) << bar_name;
                EXPECT_NEAR(rect.left(), plot.left(), 0.5) << bar_name;
                EXPECT_NEAR(rect.width(), model.bars[k][tube] / form->Chart_Bottom_Axis->max() * plot.width(), 1)
                    << bar_name;
            }
        }
        EXPECT_EQ(bars.size(), expected) << what;
        const int top_tube = form->GRID->TopRow() - 1;
        EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->min(), top_tube + double(Chart_Axis_Min)) << what;
        EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->max(), top_tube + double(Chart_Axis_Max)) << what;
    };

    write("Set.ini", set_ini_bytes(Global_Data{}));  // start-up makes the border sizeable
    Dialog_Script script;
    form->show();
    load_channels(Word_Fam_Specific, 6);  // as a file named at start-up: before the window is laid out
    QCoreApplication::processEvents();
    expect_bars_beside_rows("six tubes, Fam and Hex", 6, 12);

    const QSize design = form->size();
    const struct {
        const char* what;
        int code;
        int tubes;
        int scroll;  // rows
        int taller;  // pixels
        int hidden;  // a channel unticked, or -1
    } cases[] = {
        {"Fam alone", 0xA8, 40, 0, 0, -1},
        {"three channels, scrolled", 0x84, 40, 7, 0, -1},
        {"four channels, scrolled to the end", 0x04, 40, 1000, 0, -1},
        {"four channels, Hex unticked", 0x04, 40, 3, 0, Hex},
        {"a window two rows taller, scrolled", Word_Fam_Specific, 40, 3, 40, -1},
        {"a window a row taller, four channels, scrolled", 0x04, 40, 5, 20, -1},
        {"500 tubes, scrolled far", Word_Fam_Specific, 500, 250, 60, -1},
        {"six tubes in the design window again", Word_Fam_Specific, 6, 0, 0, -1},
    };
    for (const auto& c : cases) {
        form->resize(design.width(), design.height() + c.taller);
        load_channels(c.code, c.tubes);
        QCheckBox* const boxes[] = {form->CheckBox_fam, form->CheckBox_hex, form->CheckBox_rox, form->CheckBox_cy5};
        if (c.hidden >= 0)
            boxes[c.hidden]->setChecked(false);
        form->GRID->verticalScrollBar()->setValue(c.scroll);
        QCoreApplication::processEvents();
        expect_bars_beside_rows(c.what, c.tubes, 12 + c.taller / 19);  // the window gains whole rows
    }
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
