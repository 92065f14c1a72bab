/*
 * Builds the threshold-check window: four channel captions with their value boxes, the detection
 * time, a channel choice, a chart of values by position, and Save and Ok buttons. The value boxes
 * are centred, sunken and bold, and they start with no text.
 */
#include "forms/check_form_design.h"

#include "forms/design_controls.h"

#include <QChart>
#include <QChartView>
#include <QValueAxis>

namespace {

QLabel* value_box(QWidget* parent, QRect geometry)
{
    auto* box = new QLabel(parent);
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    return box;
}

} // namespace

void Check_Form_Design::Setup_Design(QDialog* form)
{
    setup_fixed_dialog(form, "Порог чувствительности (пкмоль/мкл)", {358, 323}, arial_font(false));
    form->setWindowFlag(Qt::WindowStaysOnTopHint);
    set_background(form, 0xC0C0C0);
    // A disabled caption stays readable on the silver ground.
    QPalette palette = form->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    form->setPalette(palette);

    // Pointers to the members let one loop fill all four rows. Row k's caption sits at 14 + 24k
    // and its box at 10 + 24k, so for k = 3 the box spans 82 to 102 and the caption starts 4 px
    // lower.
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4};
    QLabel** values[] = {&fam_value, &hex_value, &rox_value, &cy5_value};
    static const char* const captions[] = {"Fam = ", "Hex = ", "Rox = ", "Cy5 = "};
    for (int k = 0; k < 4; ++k) {
        *labels[k] = design_label(form, captions[k], 16, 14 + 24 * k);
        *values[k] = value_box(form, {64, 10 + 24 * k, 96, 20});
    }
    Label5 = design_label(form, "Время детекции :", 196, 14);
    FullTime = value_box(form, {196, 34, 80, 20});
    Label6 = design_label(form, "сек", 284, 37);
    Fluor_type = new QComboBox(form);
    Fluor_type->setGeometry(196, 68, 80, 22);
    Fluor_type->addItems({"Fam", "Hex", "Rox", "Cy5"});

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    Chart_Positions_Axis = new QValueAxis;
    // Half a unit of margin on each side, with ticks anchored at 1 and spaced by 1, gives exactly
    // the twelve whole positions 1 to 12, labelled without decimals.
    Chart_Positions_Axis->setRange(0.5, 12.5);
    Chart_Positions_Axis->setTickType(QValueAxis::TicksDynamic);
    Chart_Positions_Axis->setTickAnchor(1);
    Chart_Positions_Axis->setTickInterval(1);
    Chart_Positions_Axis->setLabelFormat("%.0f");
    Chart_Values_Axis = new QValueAxis;
    // Only the label format is set here; no range is given for the values axis.
    Chart_Values_Axis->setLabelFormat("%g");
    chart->addAxis(Chart_Positions_Axis, Qt::AlignBottom);
    chart->addAxis(Chart_Values_Axis, Qt::AlignLeft);
    Chart_Treshold = new QChartView(chart, form);
    Chart_Treshold->setGeometry(8, 110, 342, 172);
    Chart_Treshold->setInteractive(false);

    Button_Save = design_button(form, "Сохранить", {150, 290, 95, 25});
    Button_Ok = design_button(form, "Ok", {255, 290, 95, 25});
}
