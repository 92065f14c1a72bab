/*
 * Works out how many whole grid rows the window gained or lost from the note label's new position,
 * and grows the grid, chart and axes by that count. E.g. moved 45 with row_step 20 gives k = 2: 15
 * grid rows, 14 points per page and chart axis max 13.5.
 */
#include "app/form_resize.h"

namespace {

constexpr int Design_Rows = 13;
constexpr double Axis_Shift_Per_Row = 11.0 / 280.0;

} // namespace

Resized_Layout form_resize_layout(const Design_Geometry& design, int label_top, int row_step, int top_row)
{
    const int moved = label_top - design.norm_label_gap - design.grid_bottom;
    // A row_step of zero or less gives no change instead of dividing by zero; division truncates,
    // so moved -30 with step 20 gives k = -1.
    const int k = row_step > 0 ? moved / row_step : 0;
    const int t = top_row - 1;
    Resized_Layout layout;
    layout.rows_gained = k;
    layout.grid_client_height = design.grid_client_height + k * row_step;
    layout.grid_rows = Design_Rows + k;
    layout.chart_height = design.chart_height + k * row_step;
    layout.axis_max = t + 11.5 + k;
    layout.points_per_page = 12 + k;
    layout.axis_min = t + k * Axis_Shift_Per_Row;
    layout.chart_axis_max = float(11.5 + k);
    layout.chart_axis_min = float(k * Axis_Shift_Per_Row);
    return layout;
}
