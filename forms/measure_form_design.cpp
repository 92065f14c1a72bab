/*
 * Builds the detection dialog's controls on a QDialog: a read-only tube table, a bar chart of four
 * channel series, an animation box with two progress bars, a white message panel, three buttons
 * and a status bar. The dialog can be resized and maximized, and its controls are passed to
 * set_anchors. Client_Size is both the starting and the minimum size, and it also fixes the status
 * bar's place. The bar sets are stored as fields for the dialog class to fill, and both timers are
 * created stopped.
 */
#include "forms/measure_form_design.h"

#include "forms/animation_box.h"
#include "forms/design_controls.h"
#include "platform/widgets/anchors.h"
#include "platform/widgets/caption_fit.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/tcolor.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

namespace {

// 730×401 is the dialog's first and smallest size, and the status bar's position and width are
// computed from it.
constexpr QSize Client_Size(730, 401);
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
// The width of the table's first column; each channel column is twice this.
constexpr int Table_Column_0 = 22;

// The border is the fill colour made darker by a factor of 1.3, so each bar is outlined in its own
// hue.
QBarSet* channel_bars(const QString& title, const QColor& color)
{
    auto* set = new QBarSet(title);
    set->setColor(color);
    set->setBorderColor(color.darker(130));
    return set;
}

// A bar without text that runs from 0 to maximum and starts at 0; its filled part uses the
// Highlight colour set here.
QProgressBar* progress_bar(QWidget* parent, QRect geometry, int maximum)
{
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(geometry);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, to_qcolor(0xFF8080));
    bar->setPalette(palette);
    set_anchors(bar, akLeft | akRight | akBottom);
    return bar;
}

// Half-second interval, Qt's default timer type, created stopped.
QTimer* half_second_timer(QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setInterval(500);
    return timer;
}

} // namespace

void Measure_Form_Design::Setup_Design(QDialog* form)
{
    form->setWindowTitle("Детекция результатов ПЦР");
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint);
    form->setFont(design_font(true));
    form->resize(Client_Size);
    form->setMinimumSize(Client_Size);
    set_background(form, clSilver);

    // Read-only: it takes no focus and has no edit triggers.
    Table = new TStringGrid(7, 13, form);
    Table->setGeometry(8, 8, 400, 251);
    Table->Set_DefaultRowHeight(18);
    Table->Set_Colors(to_qcolor(clSilver), to_qcolor(clInfoBk));
    Table->setFocusPolicy(Qt::NoFocus);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 at its default width, each channel twice as wide, and the
    // tube and sample columns share the rest.
    const int channel_width = 2 * Table_Column_0;
    // ClientWidth is read after setGeometry, so it reflects the 400-pixel width. With
    // channel_width 44, rest = ClientWidth − 22 − 176. A client width of 396 gives a rest of 198,
    // so columns 1 and 2 get 99 each; an odd rest loses one pixel to integer division.
    const int rest = Table->ClientWidth() - Table_Column_0 - 4 * channel_width;
    Table->Set_ColWidth(0, Table_Column_0);
    Table->Set_ColWidth(1, rest / 2);
    Table->Set_ColWidth(2, rest / 2);
    for (int c = 3; c <= 6; ++c)
        Table->Set_ColWidth(c, channel_width);

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 4, 4, 2));
    chart->setBackgroundRoundness(0);
    Series1 = channel_bars("Fam", to_qcolor(clBlue));
    Series2 = channel_bars("Hex", to_qcolor(clLime));
    Series3 = channel_bars("Rox", to_qcolor(0x0080FF));
    Series4 = channel_bars("Cy5", to_qcolor(clFuchsia));
    // Each bar takes 0.6 of its slot. The sets are appended in channel order: Fam, Hex, Rox, Cy5.
    Chart_Bars = new QBarSeries;
    Chart_Bars->setBarWidth(0.6);
    Chart_Bars->append({Series1, Series2, Series3, Series4});
    chart->addSeries(Chart_Bars);
    Chart_Bottom_Axis = new QValueAxis;
    // The range is padded by half a unit on each side, and the dynamic ticks are anchored at 1
    // with an interval of 1, so ticks and labels fall at 1, 2, …, 12.
    Chart_Bottom_Axis->setRange(0.5, 12.5);
    Chart_Bottom_Axis->setTickType(QValueAxis::TicksDynamic);
    Chart_Bottom_Axis->setTickAnchor(1);
    Chart_Bottom_Axis->setTickInterval(1);
    Chart_Bottom_Axis->setLabelFormat("%d");
    Chart_Bottom_Axis->setGridLineVisible(false);
    Chart_Left_Axis = new QValueAxis;
    Chart_Left_Axis->setRange(0, 100);
    // Three ticks over 0 to 100: 0, 50 and 100.
    Chart_Left_Axis->setTickCount(3);
    Chart_Left_Axis->setLabelFormat("%d");
    for (QValueAxis* axis : {Chart_Bottom_Axis, Chart_Left_Axis}) {
        QFont small = design_font(false);
        small.setPixelSize(10);
        axis->setLabelsFont(small);
    }
    // The series is already in the chart, and both axes are added here before attachAxis, which
    // needs axes the chart already holds.
    chart->addAxis(Chart_Bottom_Axis, Qt::AlignBottom);
    chart->addAxis(Chart_Left_Axis, Qt::AlignLeft);
    Chart_Bars->attachAxis(Chart_Bottom_Axis);
    Chart_Bars->attachAxis(Chart_Left_Axis);
    Chart = new QChartView(chart, form);
    Chart->setGeometry(416, 8, 306, 196);
    Chart->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Anchored on all four sides, so the chart takes up the dialog's growth.
    set_anchors(Chart, akLeft | akTop | akRight | akBottom);

    Paint_Box = new Animation_Box(form);
    Paint_Box->move(420, 212);
    set_anchors(Paint_Box, akLeft | akBottom);
    Progress_cycle = progress_bar(form, {492, 222, 230, 14}, 120);
    Progress_protocol = progress_bar(form, {492, 248, 230, 14}, 100);

    Dialog = new QFrame(form);
    Dialog->setGeometry(8, 268, 400, 80);
    Dialog->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    set_background(Dialog, clWhite);
    set_anchors(Dialog, akLeft | akBottom);
    // A red warning caption, hidden at start.
    Attention = as_caption(new QLabel("Внимание!", Dialog));
    Attention->setGeometry(6, 4, 120, 16);
    Attention->setStyleSheet("color: #d00000;");
    Attention->hide();
    // The prompt text, centred and wrapped to the panel's width.
    Message = new QLabel(Dialog);
    Message->setGeometry(4, 20, 392, 54);
    Message->setAlignment(Qt::AlignCenter);
    Message->setWordWrap(true);

    // The buttons are 96 wide and 105 apart; Back starts disabled.
    Back_Button = design_button(form, "Назад", {416, 322, 96, 26});
    Back_Button->setEnabled(false);
    Ok_Button = design_button(form, "Ok", {521, 322, 96, 26});
    Cancel_Button = design_button(form, "Отмена", {626, 322, 96, 26});
    for (QPushButton* button : {Back_Button, Ok_Button, Cancel_Button})
        set_anchors(button, akRight | akBottom);

    SpeedButton1 = new QToolButton(form);
    SpeedButton1->setGeometry(709, 360, 15, 15);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    set_anchors(SpeedButton1, akRight | akBottom);

    StatusBar = new TStatusBar(form);
    // y = 401 − 20 = 381 at the full 730 width; the four panels of 150, 250, 180 and 150 add up to
    // exactly 730.
    StatusBar->setGeometry(0, Client_Size.height() - 20, Client_Size.width(), 20);
    StatusBar->setFont(design_font(false));
    StatusBar->Add_Panel(150, Qt::AlignCenter);
    StatusBar->Add_Panel(250);
    StatusBar->Add_Panel(180);
    StatusBar->Add_Panel(150, Qt::AlignCenter);
    set_anchors(StatusBar, akLeft | akRight | akBottom);

    Timer_att = half_second_timer(form);
    Timer_Wait = half_second_timer(form);
}
