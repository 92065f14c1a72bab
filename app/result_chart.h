#pragma once
// The chart beside the result grid: one row of horizontal bars per tube, one
// bar per channel, and the test's limits as vertical lines across all tubes.
// The model is what the chart shows; tests read it instead of pixels.
#include "app/protocol.h"

#include <QColor>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

class QChart;
class QValueAxis;

// Tubes of a test that the grid and the chart show; a test may hold more.
constexpr int Max_Shown_Tubes = 500;

struct Chart_Line {
    double value;
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;
};

struct Chart_Model {
    std::array<QVector<double>, 4> bars;  // by channel: Fam, Hex, Rox, Cy5
    std::array<QColor, 4> colors;
    std::array<bool, 4> visible{true, true, true, true};
    QVector<Chart_Line> lines;
};

// Bars from the channels' texts of a test's tubes (a text that is empty or no
// number is a zero bar at its own place), at most Max_Shown_Tubes a channel;
// the limit lines, or the zero line alone for a multiplex test.
Chart_Model chart_model(const std::array<QStringList, 4>& channel_texts, const std::array<float, 8>& limits,
                        bool multiplex, QColor fam_color, QColor hex_color);

// The top of the value axis: the largest value shown, or 1 with nothing shown.
double chart_value_max(const Chart_Model& model);

// The value axis's ticks: every `step` from 0, labelled with `decimals` decimals.
struct Value_Ticks {
    double step = 1;
    int decimals = 0;
};

// A tick's label as the axis shows it: written as the grid writes its
// numbers, in the system's decimal separator.
QString value_tick_label(double value, int decimals);

// The finest round step (1, 2 or 5 times a power of ten) whose labels, as
// wide as `label_width` measures them, each have their share of an axis
// from 0 to `top` with two digits to spare; the axis has `axis_pixels` for
// itself and for the halves of its end labels.
Value_Ticks value_ticks(double top, double axis_pixels, const std::function<double(const QString&)>& label_width);

// The chart's axes: tube positions for the limit lines, tube positions for
// the bars (kept by align_bars_with_rows), and the values.
struct Chart_Axes {
    QValueAxis* tubes;
    QValueAxis* bars;
    QValueAxis* values;
};

// Puts the model into the chart, whose axes stay as they are but for the
// value axis's maximum and ticks.
void show_chart_model(QChart* chart, const Chart_Axes& axes, const Chart_Model& model);

// Sets the bars' axis so that each tube's bars stand beside its row of the
// grid: `first_row_top` is the top of the grid's first row in view, tube
// `first_tube`, in the chart's coordinates, and rows follow every `row_step`.
void align_bars_with_rows(QChart* chart, QValueAxis* bar_axis, double first_row_top, double row_step, int first_tube);

// Fits the value axis's ticks to its range and to the chart's width: ticks
// from 0 by a round step, each labelled with its value, the labels apart.
// Qt Charts writes an axis's numbers as the C library does, so the labels
// shown are items of the chart's own under their ticks; the axis's labels
// keep their room but are not seen.
void fit_value_ticks(QChart* chart, QValueAxis* value_axis);

// Puts the value labels under their ticks again, once the plot has moved.
void place_value_labels(QChart* chart, const QValueAxis* value_axis);
