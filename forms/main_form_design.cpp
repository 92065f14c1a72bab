/*
 * Builds the main window's controls on a QMainWindow: a menu bar, a toolbar whose buttons reuse
 * the menu actions, a results grid with a chart beside it, channel swatches with check boxes, two
 * logos and a status bar. Every control except the menu bar and the timer is built under one
 * central widget, placed by absolute geometry and passed to set_anchors. Each pointer is stored in
 * a Main_Form_Design field for the window class to wire. The menu actions must exist before the
 * toolbar is filled, because the toolbar adds those same QAction objects rather than copies.
 * Several controls start hidden, and the timer is created stopped.
 */
#include "forms/main_form_design.h"

#include "forms/design_controls.h"
#include "platform/widgets/anchors.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/tcolor.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QMenuBar>
#include <QValueAxis>



namespace {


// A sunken, centred text field on an info background.
QLabel* static_text(QWidget* parent, QRect geometry)
{
    // Used for the protocol and operator fields; no text is set here.
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    set_background(l, clInfoBk);
    return l;
}

// An italic copy of the label's inherited font, anchored left and bottom. Each of the four norm
// labels is created at this same 70×17 rectangle at x 0, y 339, and Setup_Design does not move
// them apart.
QLabel* norm_label(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setGeometry(0, 339, 70, 17);
    l->setAlignment(Qt::AlignCenter);
    QFont font = l->font();
    font.setItalic(true);
    l->setFont(font);
    set_anchors(l, akLeft | akBottom);
    return l;
}

// A 25×9 plain box filled with a channel's colour. It is created disabled and without text, so
// only its fill and frame show.
QLabel* swatch(QWidget* parent, int left, int top, TColor color)
{
    auto* s = new QLabel(parent);
    s->setGeometry(left, top, 25, 9);
    s->setFrameStyle(QFrame::Box | QFrame::Plain);
    s->setEnabled(false);
    set_background(s, color);
    return s;
}

// A 13×17 check box that starts checked and never takes keyboard focus. Its int Tag property is
// set by the calls below to Fam 3, Hex 2, Rox 1 and Cy5 0, the reverse of the order in which the
// channels are laid out.
QCheckBox* channel_box(QWidget* parent, int left, int top, int tag)
{
    auto* box = new QCheckBox(parent);
    box->setGeometry(left, top, 13, 17);
    box->setChecked(true);
    box->setCursor(Qt::PointingHandCursor);
    box->setFocusPolicy(Qt::NoFocus);
    box->setProperty("Tag", tag);
    return box;
}

// setIconVisibleInMenu(true) keeps the picture shown in the menu even where menu icons are hidden
// by default.
QAction* item(QMenu* menu, const QString& caption, Picture picture)
{
    QAction* action = menu->addAction(picture_icon(picture), caption);
    action->setIconVisibleInMenu(true);
    return action;
}

} // namespace

// Builds every control once; a second call would create a second set of widgets and repoint the
// fields at it.
void Main_Form_Design::Setup_Design(QMainWindow* form)
{
    form->setWindowTitle("Zuna");
    form->setFont(design_font(true));

    QMenuBar* menu = form->menuBar();
    menu->setFont(QFont());
    // Six of this menu's actions are stored in fields because the toolbar below adds them as its
    // buttons.
    Protocol_menu = menu->addMenu("Протокол");
    New_submenu = item(Protocol_menu, "Создать", Picture::New);
    NewTemplate_submenu = Protocol_menu->addAction("Использовать шаблон ...");
    Open_submenu = item(Protocol_menu, "Открыть ...", Picture::Open);
    Measure_submenu = item(Protocol_menu, "Измерить", Picture::Measure);
    Save_submenu = item(Protocol_menu, "Сохранить ...", Picture::Save);
    // Save As is a submenu of two actions, not an action itself.
    SaveAs_submenu = Protocol_menu->addMenu(picture_icon(Picture::Save_As), "Сохранить как ...");
    SaveExcel_submenu = SaveAs_submenu->addAction("Excel");
    SaveAs_Zuna3_1 = SaveAs_submenu->addAction("Zuna 3.1");
    Protocol_menu->addSeparator();
    Print_submenu = item(Protocol_menu, "Печать ...", Picture::Print);
    Protocol_menu->addSeparator();
    Exit_submenu = item(Protocol_menu, "Выход", Picture::Exit);

    Preference_menu = menu->addMenu("Настройки ");
    Operator_submenu = Preference_menu->addAction("Список операторов и директорий");
    Test_submenu = Preference_menu->addAction("Список тестов");
    Numeration_submenu = Preference_menu->addAction("Нумерация пробирок");
    Color_submenu = Preference_menu->addAction("Оформление результатов");
    Preference_menu->addSeparator();
    Device_submenu = Preference_menu->addAction("Параметры прибора");
    // Created disabled; nothing here enables it.
    Device_submenu->setEnabled(false);
    Preference_menu->addSeparator();
    DeviceTest_submenu = item(Preference_menu, "Диагностика прибора", Picture::Diagnostics);
    Testing_submenu = item(Preference_menu, "Тест прибора", Picture::Device_Test);

    // Help is a bare action on the menu bar with no menu under it.
    Help_menu = menu->addAction("Help");
    for (QMenu* m : {Protocol_menu, Preference_menu, SaveAs_submenu})
        m->setFont(QFont());

    // The absolute geometries below are laid out for 846×409, and the minimum size keeps the
    // window from shrinking below that.
    Client = new QWidget(form);
    Client->setMinimumSize(846, 409);
    Client->resize(846, 409);
    form->setCentralWidget(Client);

    // A plain child of Client, not added with addToolBar, so the main window neither docks nor
    // moves it. The style sheet draws a line above and below it.
    ToolBar = new QToolBar(Client);
    ToolBar->setGeometry(0, 0, 846, 33);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->setMovable(false);
    ToolBar->setStyleSheet("QToolBar { border-top: 1px solid palette(mid);"
                           " border-bottom: 1px solid palette(mid); spacing: 1px; }");
    set_anchors(ToolBar, akLeft | akRight);
    // Adds a menu action to the toolbar and returns the button made for it. The menu item and the
    // button share one QAction, so triggering, enabling or disabling either one affects both. The
    // static_cast relies on widgetForAction returning a QToolButton for a plain action added this
    // way.
    auto tool = [this](QAction* action) {
        ToolBar->addAction(action);
        auto* button = static_cast<QToolButton*>(ToolBar->widgetForAction(action));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(23, 22);
        return button;
    };
    Tool_New = tool(New_submenu);
    Tool_Open = tool(Open_submenu);
    Tool_Measure = tool(Measure_submenu);
    Tool_Save = tool(Save_submenu);
    Tool_Print = tool(Print_submenu);
    ToolBar->addSeparator();
    Tool_Exit = tool(Exit_submenu);

    Label1 = design_label(Client, "Оператор:", 294, 50);
    Label2 = design_label(Client, "Протокол:", 151, 49);
    // Value fields to the right of their captions: protocol at x 214 after its caption at 151,
    // operator at 358 after its caption at 294.
    Protocol_label = static_text(Client, {214, 48, 59, 17});
    Operator_label = static_text(Client, {358, 48, 107, 17});

    // A hidden selector with lime text on black; it takes focus only by click.
    TestEnable = new QComboBox(Client);
    TestEnable->setGeometry(8, 48, 129, 19);
    TestEnable->setFont(design_font(false));
    TestEnable->setCursor(Qt::PointingHandCursor);
    TestEnable->setFocusPolicy(Qt::ClickFocus);
    TestEnable->setStyleSheet("QComboBox { background: black; color: lime; }");
    TestEnable->hide();

    // A 7×7 mark above the grid, hidden at start.
    Image_IC = new QLabel(Client);
    Image_IC->setGeometry(556, 39, 7, 7);
    Image_IC->setPixmap(internal_control_mark());
    Image_IC->hide();

    // The seven column widths add up to 568, ten less than the grid's 578-pixel width.
    GRID = new TStringGrid(7, 13, Client);
    GRID->setGeometry(8, 80, 578, 250);
    GRID->Set_DefaultRowHeight(18);
    const int widths[] = {85, 124, 96, 70, 65, 64, 64};
    for (int c = 0; c < 7; ++c)
        GRID->Set_ColWidth(c, widths[c]);
    GRID->Set_Colors(to_qcolor(0xBCBCBC), to_qcolor(clInfoBk));
    GRID->setFocusPolicy(Qt::ClickFocus);

    // An italic footnote caption, kept at the bottom left like the norm labels.
    Label3 = design_label(Client, "* Нормировочные значения", 8, 342);
    Label3->resize(140, 14);
    QFont bold_italic = Label3->font();
    bold_italic.setItalic(true);
    Label3->setFont(bold_italic);
    set_anchors(Label3, akLeft | akBottom);
    Norm_fam = norm_label(Client);
    Norm_hex = norm_label(Client);
    Norm_rox = norm_label(Client);
    Norm_cy5 = norm_label(Client);
    Label4 = design_label(Client, "Примечание:", 8, 366);
    set_anchors(Label4, akLeft | akBottom);
    Remark_label = new QLabel(Client);
    Remark_label->setGeometry(96, 366, 22, 17);
    set_anchors(Remark_label, akLeft | akBottom);

    // The chart view takes ownership of the chart, and the chart takes ownership of each axis
    // added to it.
    auto* chart = new QChart;
    chart->legend()->hide();
    // The plot reaches up to the first tube row and its value labels down to
    // the chart's bottom edge: a shorter plot would cut the bars of the last
    // tube row in view. The layout's room above and below is for a shadow,
    // which this chart does not draw.
    chart->setMargins(QMargins(2, 2, 2, 0));
    chart->setBackgroundRoundness(0);
    qreal left, top, right, bottom;
    chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    chart->layout()->setContentsMargins(left, 0, right, 0);
    // Reversed so that 0 sits at the top and values grow downward, the same direction as the
    // grid's rows.
    Chart_Left_Axis = new QValueAxis;
    Chart_Left_Axis->setReverse(true);
    Chart_Left_Axis->setRange(0, 11.5);
    Chart_Left_Axis->setVisible(false);
    // Also reversed and hidden, with no range set here. Both this axis and the left axis sit on
    // the left side but draw nothing.
    Chart_Bar_Axis = new QValueAxis;
    Chart_Bar_Axis->setReverse(true);
    Chart_Bar_Axis->setVisible(false);
    Chart_Bottom_Axis = new QValueAxis;
    Chart_Bottom_Axis->setLabelFormat("%.0f");
    Chart_Bottom_Axis->setLabelsFont(design_font(false));
    // The axes have no titles: fonts of their own spare the theme's title
    // font, a face nothing draws, when the axes are added.
    for (QValueAxis* axis : {Chart_Left_Axis, Chart_Bar_Axis, Chart_Bottom_Axis})
        axis->setTitleFont(design_font(false));
    chart->addAxis(Chart_Left_Axis, Qt::AlignLeft);
    chart->addAxis(Chart_Bar_Axis, Qt::AlignLeft);
    chart->addAxis(Chart_Bottom_Axis, Qt::AlignBottom);
    // Its labels keep their room; those the chart shows are written as the
    // grid writes numbers (fit_value_ticks).
    Chart_Bottom_Axis->setLabelsColor(Qt::transparent);
    Chart = new QChartView(chart, Client);
    // Its top, 98, is the grid's top, 80, plus one 18-pixel row. The view is 245 pixels square.
    Chart->setGeometry(600, 98, 245, 245);
    // The view does not respond to mouse interaction with the chart.
    Chart->setInteractive(false);
    set_anchors(Chart, akLeft | akTop | akRight);

    // The channel legend has two columns. Each caption has its swatch 35 pixels to its left and
    // its check box further left, at x 616 or 733.
    Label5 = design_label(Client, "Fam", 670, 55);
    Label6 = design_label(Client, "Hex", 670, 77);
    Label7 = design_label(Client, "Rox", 787, 55);
    Label8 = design_label(Client, "Cy5", 787, 77);
    Fam_label = swatch(Client, 635, 58, clBlue);
    Hex_label = swatch(Client, 635, 80, clLime);
    Rox_label = swatch(Client, 752, 58, 0x0080FF);
    Cy5_label = swatch(Client, 752, 80, clFuchsia);
    CheckBox_fam = channel_box(Client, 616, 53, 3);
    CheckBox_hex = channel_box(Client, 616, 76, 2);
    CheckBox_rox = channel_box(Client, 733, 53, 1);
    CheckBox_cy5 = channel_box(Client, 733, 76, 0);

    // Both logos share one place at 729, 361; the narrower Logo_eng starts hidden.
    Logo_rus = new QLabel(Client);
    Logo_rus->setGeometry(729, 361, 106, 18);
    Logo_rus->setPixmap(logo_pixmap("Зуна", {106, 18}));
    set_anchors(Logo_rus, akRight | akBottom);
    // Hidden unless the interface is English: drawn when first shown.
    Logo_eng = new QLabel(Client);
    Logo_eng->setGeometry(729, 361, 96, 18);
    Logo_eng->hide();
    new Once_Events(Logo_eng, [label = Logo_eng] { label->setPixmap(logo_pixmap("Zuna", {96, 18})); }, {});
    set_anchors(Logo_eng, akRight | akBottom);

    // Five panels of 160, 30, 30, 380 and 20 pixels, 620 in all. Index 4 in Set_Panel_Text is the
    // fifth panel, the 20-pixel centred one.
    StatusBar = new TStatusBar(Client);
    StatusBar->setGeometry(0, 385, 846, 20);
    StatusBar->setFont(design_font(false));
    StatusBar->Add_Panel(160, Qt::AlignCenter);
    StatusBar->Add_Panel(30);
    StatusBar->Add_Panel(30);
    StatusBar->Add_Panel(380);
    StatusBar->Add_Panel(20, Qt::AlignCenter);
    StatusBar->Set_Panel_Text(4, "Zuna v4.4i  (2.04.10 ");

    // Owned by the window, not by Client; created stopped with a one-second interval.
    Timer1 = new QTimer(form);
    Timer1->setInterval(1000);
}
