#pragma once
// The main window grows and shrinks its grid and chart by whole grid rows as
// its height changes; widths stay fixed.

struct Design_Geometry {
    int grid_client_height;  // Main_Grid_Height
    int grid_bottom;         // Main_Grid_Bottom
    int norm_label_gap;      // Norm_Label_Gap
    int chart_height;        // Main_Chart_Height
};

struct Resized_Layout {
    int rows_gained;
    int grid_client_height;
    int grid_rows;  // Main_Grid_Rows
    int chart_height;
    double axis_min;  // the chart's tube axis for the grid's current top row
    double axis_max;
    int points_per_page;
    float chart_axis_min;  // the same for a grid scrolled to its top
    float chart_axis_max;
};

// `label_top` is where the note label under the grid now stands (it follows
// the window's bottom edge), `row_step` a grid row with its line, `top_row`
// the first tube row in view (from 1).
Resized_Layout form_resize_layout(const Design_Geometry& design, int label_top, int row_step, int top_row);
