// The result grid: one test of the open protocol, tube by tube, judged at
// every paint.
#include "app/channel_word.h"
#include "app/grid_judgement.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "platform/text/decimal_separator.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/storable_text_validator.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/tcolor.h"

#include <QAbstractItemView>
#include <QChartView>
#include <QValueAxis>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

const QColor Button_Face(240, 240, 240);
const QColor Not_Used_Text(128, 128, 128);

QCheckBox* channel_box(const TMain_Form& form, int channel)
{
    QCheckBox* boxes[] = {form.CheckBox_fam, form.CheckBox_hex, form.CheckBox_rox, form.CheckBox_cy5};
    return boxes[channel];
}

QLabel* norm_label(const TMain_Form& form, int channel)
{
    QLabel* labels[] = {form.Norm_fam, form.Norm_hex, form.Norm_rox, form.Norm_cy5};
    return labels[channel];
}

const QString& column_text(int column, int test)
{
    const auto t = size_t(test);
    const Per_Test<QString>* columns[] = {&Prot.Col_Tube, &Prot.Col_Sample, &Prot.Col_Result, &Prot.Col_Fam,
                                          &Prot.Col_Hex,  &Prot.Col_Rox,    &Prot.Col_Cy5};
    return (*columns[column])[t];
}

float norm_value(int channel, int test)
{
    const auto t = size_t(test);
    const Per_Test<float>* norms[] = {&Prot.Test_Norm_Fam, &Prot.Test_Norm_Hex, &Prot.Test_Norm_Rox,
                                      &Prot.Test_Norm_Cy5};
    return (*norms[channel])[t];
}

void draw_centred(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// The selector's items: the chosen one yellow with blue text, the others
// black with lime text.
class Test_Item_Painter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        painter->fillRect(option.rect, selected ? QColor(Qt::yellow) : QColor(Qt::black));
        painter->setPen(selected ? QColor(Qt::blue) : QColor(Qt::green));
        painter->setFont(option.font);
        draw_centred(*painter, option.rect, index.data().toString());
    }
};

// Leaving the selector reloads the grid; closing its list gives the grid the focus.
class Selector_Events : public QObject {
public:
    explicit Selector_Events(TMain_Form* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Its own list or a menu opening, or another window coming to the
        // front, does not leave the selector.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                form_->TestEnableExit();
        }
        return false;
    }

private:
    TMain_Form* form_;
};

} // namespace

void TMain_Form::Connect_Grid()
{
    GRID->On_Draw_Cell = [this](QPainter& p, int c, int r, const QRect& rect, bool selected) {
        GRIDDrawCell(p, c, r, rect, selected);
    };
    GRID->On_Select_Cell = [this](int c, int r) { return GRIDSelectCell(c, r); };
    GRID->On_Set_Edit_Text = [this](int c, int r, const QString& text) { GRIDSetEditText(c, r, text); };
    GRID->On_Key_Down = [this](int key) { return GRIDKeyDown(key); };
    GRID->On_Mouse_Move = [this](int c, int r) { GRIDMouseMove(c, r); };
    GRID->On_Mouse_Down = [this](Qt::MouseButton b, int c, int r) { GRIDMouseDown(b, c, r); };
    GRID->On_Top_Left_Changed = [this] { GRIDTopLeftChanged(); };
    GRID->Editor_Validator = new Storable_Text_Validator(this);
    for (int k = 0; k < Channel_Count; ++k) {
        QCheckBox* box = channel_box(*this, k);
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBox_famClick(box); });
    }
    // A wider or narrower chart has room for more or fewer value labels.
    connect(Chart->chart(), &QGraphicsWidget::geometryChanged, this,
            [this] { fit_value_ticks(Chart->chart(), Chart_Bottom_Axis); });
    connect(Chart->chart(), &QChart::plotAreaChanged, this, &TMain_Form::Align_Bars_With_Rows);
    connect(Chart->chart(), &QChart::plotAreaChanged, this,
            [this] { place_value_labels(Chart->chart(), Chart_Bottom_Axis); });

    TestEnable->view()->setItemDelegate(new Test_Item_Painter(TestEnable));
    TestEnable->installEventFilter(new Selector_Events(this));
    connect(TestEnable, &QComboBox::currentIndexChanged, this, &TMain_Form::TestEnableChange);
    connect(TestEnable, &QComboBox::activated, this, &TMain_Form::TestEnableCloseUp);
}

int TMain_Form::Selected_Test() const
{
    const int t = TestEnable->currentIndex();
    if (t < 0 || t >= TestEnable->count() || !is_test_index(t))
        return -1;
    return Prot.Test_Amount[size_t(t)] >= 0 ? t : -1;
}

int TMain_Form::Shown_Tubes(int test) const
{
    return std::min(Prot.Test_Amount[size_t(test)], Max_Shown_Tubes);
}

int TMain_Form::Grid_Row_Count() const
{
    const int t = Selected_Test();
    return t >= 0 ? qMax(Main_Grid_Rows, Shown_Tubes(t) + 1) : Main_Grid_Rows;
}

// No test to show: an empty grid of the visible rows, nothing to select.
void TMain_Form::Clear_Grid()
{
    Chart_Data = {};
    Show_Chart();
    GRID->Set_RowCount(1);
    GRID->Set_RowCount(Main_Grid_Rows);
    for (int k = 0; k < Channel_Count; ++k)
        norm_label(*this, k)->clear();
    Remark_label->clear();
}

void TMain_Form::TestEnableExit()
{
    if (Reloading)
        return;
    const QScopedValueRollback guard(Reloading, true);
    const int t = Selected_Test();
    if (t < 0) {
        Clear_Grid();
        return;
    }
    const auto ti = size_t(t);
    // Emptying the rows takes the current cell away; it comes back below
    // where a click could put it.
    const int current_column = GRID->Col(), current_row = GRID->Row();
    GRID->Set_RowCount(1);
    GRID->Set_RowCount(Max_Shown_Tubes + 1);
    for (int c = 0; c < GRID->ColCount(); ++c) {
        const QStringList lines = list_from_text(column_text(c, t), Max_Shown_Tubes);
        for (int i = 0; i < lines.size(); ++i)
            GRID->Set_Cell(c, i + 1, lines[i]);
    }
    GRID->Set_RowCount(Grid_Row_Count());
    if (GRIDSelectCell(current_column, current_row))
        GRID->Set_Current(current_column, current_row);

    for (int k = 0; k < Channel_Count; ++k)
        norm_label(*this, k)->setText(FloatToStrF(norm_value(k, t), 3, 2) + "*");
    Remark_label->setText(Prot.Test_Note[ti]);
    Remark_label->adjustSize();

    int specific_channels = 0;
    for (int k = 0; k < Channel_Count; ++k)
        if (channel_role(Prot.Test_Code[ti], k) == Channel_Role::Specific)
            ++specific_channels;
    const bool multiplex = specific_channels > 1;
    Fill_Chart(t, multiplex);
    GRID->Set_ColWidth(2, multiplex ? -1 : Result_Col_Width);
    Grid_Click_Flags.fill(multiplex ? 1 : 0);

    const int w0 = GRID->ColWidths(0), w1 = GRID->ColWidths(1), w2 = GRID->ColWidths(2);
    const int channel_width = (Main_Grid_Width - w0 - w1 - w2) / 4 - 1;
    int x = GRID->x() + 1 + (w0 + 1) + (w1 + 1) + (w2 + 1);
    for (int k = 0; k < Channel_Count; ++k) {
        GRID->Set_ColWidth(3 + k, channel_width);
        QLabel* label = norm_label(*this, k);
        label->setGeometry(x, label->y(), channel_width, label->height());
        if (!channel_box(*this, k)->isEnabled())
            label->clear();
        x += channel_width + 1;
    }
    GRID->viewport()->update();
    GRID->horizontalHeader()->viewport()->update();
}

void TMain_Form::TestEnableChange()
{
    if (TestEnable->count() > 0 && TestEnable->currentIndex() < 0)
        TestEnable->setCurrentIndex(0);
    GRID->Set_Current(1, 1);
    GRID->setFocus();
    TestEnableExit();
}

void TMain_Form::TestEnableCloseUp()
{
    GRID->setFocus();
}

bool TMain_Form::GRIDSelectCell(int column, int row)
{
    const int t = Selected_Test();
    return t >= 0 && column == 1 && row >= 1 && row <= Shown_Tubes(t);
}

void TMain_Form::GRIDSetEditText(int column, int row, const QString& text)
{
    const int t = Selected_Test();
    // The editor refuses what the result file cannot keep (a line break would
    // shift every later tube's sample); nothing else may bring it in either.
    if (t < 0 || column != 1 || row < 1 || row > Shown_Tubes(t) || !is_storable_text(text))
        return;
    QStringList samples = list_from_text(Prot.Col_Sample[size_t(t)]);
    while (samples.size() < row)
        samples.append(QString());
    samples[row - 1] = text;
    Prot.Col_Sample[size_t(t)] = list_text(samples);
}

bool TMain_Form::GRIDKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Moves as a click would: only onto the sample of an existing tube.
    GRID->Select_Cell(GRID->Col(), GRID->Row() + 1);
    return true;
}

void TMain_Form::GRIDMouseMove(int column, int row)
{
    const int t = Selected_Test();
    if (t < 0)
        return;
    QWidget* title = GRID->horizontalHeader();
    if (row != 0 || column < 3 || column > 6) {
        title->setToolTip(QString());
        return;
    }
    const bool english = Language != 0;
    switch (channel_role(Prot.Test_Code[size_t(t)], column - 3)) {
    case Channel_Role::Specific: title->setToolTip(english ? "Specific reaction" : "Специфика"); break;
    case Channel_Role::Internal_Control: title->setToolTip(english ? "Internal Control " : "Внутренний контроль"); break;
    case Channel_Role::Not_Used: title->setToolTip(QString()); break;
    case Channel_Role::Undefined: break;
    }
}

void TMain_Form::GRIDMouseDown(Qt::MouseButton button, int, int row)
{
    if (button != Qt::RightButton || row != 0 || Selected_Test() < 0)
        return;
    Grid_Click_Flags.fill(Grid_Click_Flags[0] ? 0 : 1);
    GRID->viewport()->update();
}

QString TMain_Form::Center_In_GRID(const QString& text, int column) const
{
    return GRID->Centred_Text(text, column);
}

void TMain_Form::GRIDDrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected)
{
    painter.setPen(Qt::black);
    if (row == 0) {
        Paint_Title_Cell(painter, column, rect);
    } else if (selected) {
        painter.fillRect(rect, QColor(128, 128, 192));
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GRID->Cells(column, row));
    } else if (column == 2) {
        Paint_Result_Cell(painter, row, rect);
    } else if (column >= 3) {
        Paint_Channel_Cell(painter, column, row, rect);
    }
}

void TMain_Form::Paint_Title_Cell(QPainter& painter, int column, const QRect& rect)
{
    painter.fillRect(rect.adjusted(0, 0, -1, -1), GRID->Fixed_Color());
    if (column <= 1) {
        draw_centred(painter, rect, GRID->Cells(column, 0).trimmed());
        return;
    }
    if (column == 2) {
        draw_centred(painter, rect, Language == 0 ? "Результат" : "Result");
        return;
    }
    const int k = column - 3;
    static const char* const names[] = {" Fam", " Hex", " Rox", " Cy5"};
    const bool used = channel_box(*this, k)->isEnabled();
    painter.setPen(used ? QColor(Qt::black) : Not_Used_Text);
    draw_centred(painter, rect, names[k]);
    painter.setPen(Qt::black);
    painter.drawPixmap(rect.left() + 8, rect.top() + (rect.height() - 12) / 2, channel_picture(k, used));
    const int t = Selected_Test();
    if (t >= 0 && channel_role(Prot.Test_Code[size_t(t)], k) == Channel_Role::Internal_Control) {
        const QPixmap mark = internal_control_mark();
        painter.drawPixmap(rect.right() - mark.width() - 2, rect.top() + 2, mark);
    }
}

void TMain_Form::Paint_Result_Cell(QPainter& painter, int row, const QRect& rect)
{
    const QString result = result_in_language(GRID->Cells(2, row).trimmed(), Language);
    if (result.isEmpty())
        return;
    const auto word = result_word(result, Language);
    painter.fillRect(rect, word ? to_qcolor(Result_Colors[size_t(grid_word_color(*word))]) : GRID->Cell_Color());
    Draw_Result_Text(painter, result, rect);
}

void TMain_Form::Paint_Channel_Cell(QPainter& painter, int column, int row, const QRect& rect)
{
    const int k = column - 3;
    QCheckBox* box = channel_box(*this, k);
    painter.fillRect(rect, box->isEnabled() ? GRID->Cell_Color() : Button_Face);
    const QString text = GRID->Cells(column, row).trimmed();
    const int t = Selected_Test();
    if (text.isEmpty() || !box->isChecked() || !box->isEnabled() || t < 0)
        return;

    std::array<QString, 4> row_texts;
    for (int j = 0; j < Channel_Count; ++j)
        row_texts[size_t(j)] = GRID->Cells(3 + j, row);
    const Shown_Channel_Cell shown = shown_channel_cell(Prot, t, row, k, row_texts, Grid_Click_Flags[size_t(k)], Language);
    if (shown.color)
        painter.fillRect(rect, to_qcolor(Result_Colors[size_t(*shown.color)]));
    QFont smaller = GRID->font();
    if (smaller.pointSize() > 1)
        smaller.setPointSize(smaller.pointSize() - 1);
    else if (smaller.pixelSize() > 1)
        smaller.setPixelSize(smaller.pixelSize() - 1);
    painter.setFont(smaller);
    draw_centred(painter, rect, shown.text);
}

// The result font from its four lines: name, size in points, colour, style.
// Lines that are missing or not numbers leave the grid's font and black.
void TMain_Form::Draw_Result_Text(QPainter& painter, const QString& text, const QRect& rect)
{
    QFont font = GRID->font();
    QColor color = Qt::black;
    if (Font_Result.size() >= 4) {
        bool size_ok = false, color_ok = false;
        const int size = Font_Result[1].trimmed().toInt(&size_ok);
        const long long value = Font_Result[2].trimmed().toLongLong(&color_ok);
        if (size_ok && size > 0) {
            font = QFont(Font_Result[0]);
            font.setPointSize(size);
            font.setBold(Font_Result[3] == "fsBold");
        }
        if (color_ok)
            color = to_qcolor(TColor(value));
    }
    painter.setFont(font);
    painter.setPen(color);
    draw_centred(painter, rect, text);
}

// Bars of the test's tubes, limit lines, and the boxes: ticked and enabled
// exactly for the channels the test uses (each change acts as a click).
void TMain_Form::Fill_Chart(int test, bool multiplex)
{
    const auto t = size_t(test);
    std::array<QStringList, 4> texts;
    for (int k = 0; k < Channel_Count; ++k)
        for (int row = 1; row <= Shown_Tubes(test); ++row)
            texts[size_t(k)].append(GRID->Cells(3 + k, row));
    Chart_Data = chart_model(texts, Prot.Test_Lim[t], multiplex, to_qcolor(Result_Colors[Color_Specific]),
                             to_qcolor(Result_Colors[Color_Internal_Control]));
    for (int k = 0; k < Channel_Count; ++k) {
        const bool used = channel_role(Prot.Test_Code[t], k) != Channel_Role::Not_Used;
        channel_box(*this, k)->setChecked(used);
        channel_box(*this, k)->setEnabled(used);
        Chart_Data.visible[size_t(k)] = used;
    }
    Show_Chart();
}

void TMain_Form::CheckBox_famClick(QCheckBox* sender)
{
    const int channel = 3 - sender->property("Tag").toInt();
    const bool ticked = sender->isChecked();
    Chart_Data.visible[size_t(channel)] = ticked;
    if (Reloading)
        return;
    // The boxes take no focus, so the selector may still hold it: the grid
    // taking it leaves the selector, whose reload ticks every box the test
    // uses. That reload belongs before the click; the click's state stands.
    GRID->setFocus();
    if (sender->isChecked() != ticked) {
        const QSignalBlocker quiet(sender);
        sender->setChecked(ticked);
        Chart_Data.visible[size_t(channel)] = ticked;
    }
    Show_Chart();
    GRID->viewport()->update();
}

// The tube axis follows the grid's top row, and so do the bars.
void TMain_Form::GRIDTopLeftChanged()
{
    const double top = GRID->TopRow() - 1;
    Chart_Left_Axis->setRange(top + Chart_Axis_Min, top + Chart_Axis_Max);
    Align_Bars_With_Rows();
}

void TMain_Form::Show_Chart()
{
    show_chart_model(Chart->chart(), {Chart_Left_Axis, Chart_Bar_Axis, Chart_Bottom_Axis}, Chart_Data);
    Align_Bars_With_Rows();
}

// The tube axis cannot keep the bars beside the grid's rows: it spans the
// rows in view less half a row, and its span grows by less than a row for
// each row the window gains. The bars have an axis of grid rows instead,
// measured from where the grid's first row in view stands.
void TMain_Form::Align_Bars_With_Rows()
{
    const int first_tube = GRID->TopRow() - 1;
    const QPoint row_top = GRID->viewport()->mapTo(this, QPoint(0, GRID->rowViewportPosition(first_tube)));
    const QPointF in_chart = Chart->chart()->mapFromScene(Chart->mapToScene(Chart->mapFrom(this, row_top)));
    align_bars_with_rows(Chart->chart(), Chart_Bar_Axis, in_chart.y(), GRID->RowHeight() + TStringGrid::GridLineWidth,
                         first_tube);
}
