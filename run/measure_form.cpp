/*
 * Runs the detection dialog's start-up, display and shutdown. The constructor wires the buttons
 * and blink timers and defers FormActivate until the dialog has been shown. FormActivate fills the
 * table from the protocol's tests, creates the worker and animation threads, opens the port, shows
 * the instrument's identity, and Start_Run resets the shared signals before resuming the worker.
 * The worker calls back through Answer_Sync, Stop_Wait_Timer and Paint_Channels on this thread.
 * Answer_Sync counts its nesting in Handling_Reply, so a close asked for inside a reply only stops
 * the worker and is replayed once the outermost handler has returned.
 */
#include "run/measure_form.h"

#include "app/channel_word.h"
#include "app/language_message.h"
#include "app/main_form.h"
#include "app/main_globals.h"
#include "forms/animation_box.h"
#include "platform/widgets/caption_fit.h"
#include "platform/files/file_io.h"
#include "platform/widgets/form_events.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/status_bar.h"
#include "platform/threads/steady_sleep.h"
#include "platform/widgets/string_grid.h"
#include "platform/text/string_list.h"
#include "run/animate.h"
#include "run/imitation_readings.h"
#include "run/instrument_exchange.h"

#include <QBarSet>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QValueAxis>

using namespace std::chrono_literals;

namespace {

// Also the divisor in Start_Run that turns the table's designed height into the height of one row.
constexpr int Design_Rows = 13;  // twelve tubes and the title row

// The grid's font one point (or pixel) smaller.
QFont smaller(QFont font)
{
    // Qt reports a point size of -1 when the font was sized in pixels, so the pixel size is shrunk
    // instead.
    if (font.pointSize() > 0)
        font.setPointSize(font.pointSize() - 1);
    else
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

TMeasure_Form::TMeasure_Form(QWidget* owner) : QDialog(owner)
{
    setObjectName("TMeasure_Form");
    Setup_Design(this);
    // The grid's paint hook draws every cell through TableDrawCell, so blanks, empty marks and
    // unused channels show up there.
    Table->On_Draw_Cell = [this](QPainter& painter, int column, int row, const QRect& rect, bool selected) {
        TableDrawCell(painter, column, row, rect, selected);
    };
    Table->On_Select_Cell = [](int, int) { return false; };
    for (QPushButton* button : {Ok_Button, Back_Button, Cancel_Button})
        button->setAutoDefault(true);  // Enter presses the button that has the focus
    connect(Ok_Button, &QPushButton::clicked, this, &TMeasure_Form::Ok_ButtonClick);
    connect(Back_Button, &QPushButton::clicked, this, &TMeasure_Form::Back_ButtonClick);
    connect(Cancel_Button, &QPushButton::clicked, this, &TMeasure_Form::Cancel_ButtonClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMeasure_Form::SpeedButton1Click);
    // Each tick flips the label's visibility, so it blinks for as long as the timer runs; stopping
    // the timer leaves it in whichever state it was in.
    connect(Timer_att, &QTimer::timeout, this, [this] { Attention->setVisible(!Attention->isVisible()); });
    connect(Timer_Wait, &QTimer::timeout, this, [this] { Message->setVisible(!Message->isVisible()); });
    // Start-up work runs once, after the dialog has been shown.
    new Once_Events(
        this,
        [this] {
            // A zero-delay shot runs FormActivate after the events of showing have been handled;
            // the Closed check skips it when the dialog was closed in between.
            QTimer::singleShot(0, this, [this] {
                if (!Closed)
                    FormActivate();
            });
        },
        {});
}

TMeasure_Form::~TMeasure_Form()
{
    // Runs even when done never did; the Closed flag turns a second call into nothing.
    FormClose();
}

void TMeasure_Form::FormActivate()
{
    // Without a main form the designed fonts stay.
    if (Main_Form) {
        setFont(Main_Form->font());
        Table->setFont(Main_Form->font());
        QFont regular = Main_Form->font();
        regular.setBold(false);
        Message->setFont(regular);
    }
    // Stays 0 until Ok hands results over.
    Meas_Complete = 0;
    Set_Captions();
    Fill_Table();
    Progress_cycle->setValue(0);
    Progress_protocol->setValue(0);
    // No channels: every bar set is emptied and the axis falls back to 0..100.
    Refill_Chart(0, 0);

    // Both threads exist before the port is tried, and the worker is resumed only at the end of
    // Start_Run, after the port and the identity.
    Meas_Thread = std::make_unique<Meas_Cycle>(*this, Signals, Comm, Com_Port);
    Anim_Thread = std::make_unique<Animate>([this](int frame) { Paint_Box->Show_Frame(frame); },
                                            Signals.First_Frame, Signals.Last_Frame);
    // On a port failure Start_Run is skipped and the dialog stays open with an idle run.
    if (!Open_Port())
        return;
    // The query's waits sleep on the user-interface thread, so the dialog does not repaint until
    // they are over.
    Show_Device_Identity(query_device_identity(Comm, [](std::chrono::milliseconds wait) {
        sleep_steady(wait);
        return true;
    }));
    Start_Run();
}

void TMeasure_Form::Set_Captions()
{
    // Language 0 selects Russian; any other value selects English.
    const bool english = Language != 0;
    setWindowTitle(english ? "PCR results detection" : "Детекция результатов ПЦР");
    Attention->setText(english ? "Warning!" : "Внимание!");
    Cancel_Button->setText(english ? "Cancel" : "Отмена");
    Back_Button->setText(english ? "Back" : "Назад");
    Ok_Button->setText("Ok");
    Table->Set_Cell(1, 0, english ? "Tube\r\n" : "Пробирка\r\n");
    Table->Set_Cell(2, 0, english ? "Sample\r\n" : "Образец\r\n");
    // Channel titles stay blank because TableDrawCell paints a picture and a name there.
    for (int c = 3; c <= 6; ++c)
        Table->Set_Cell(c, 0, "\r\n");
}

void TMeasure_Form::Fill_Table()
{
    // Without a main form there are no tests, so the run has no tubes.
    Test_Count = Main_Form ? Main_Form->TestEnable->count() : 0;
    int total = 0;
    QStringList tubes, samples;
    // Tests are walked in order and stop at the first index is_test_index refuses; the tube and
    // sample lists are concatenated, so row r shows line r-1.
    for (int t = 0; t < Test_Count && is_test_index(t); ++t) {
        total += Prot.Test_Amount[size_t(t)];
        tubes += list_from_text(Prot.Col_Tube[size_t(t)]);
        samples += list_from_text(Prot.Col_Sample[size_t(t)]);
    }
    Run = Detection_Run(total);

    // At least the designed thirteen rows: 5 tubes give 13 rows with rows 6-12 blank, 30 tubes
    // give 31.
    Table->Set_RowCount(std::max(total + 1, Design_Rows));
    for (int row = 1; row < Table->RowCount(); ++row) {
        Table->Set_Cell(1, row, line_or(tubes, row - 1, QString()));
        Table->Set_Cell(2, row, line_or(samples, row - 1, QString()));
        for (int c = 3; c <= 6; ++c)
            Table->Set_Cell(c, row, QString());
    }
    // Only the title row and the protocol's rows hold text, so only they are centred.
    for (int row = 0; row <= total; ++row)
        for (int c = 1; c <= 6; ++c)
            Table->Set_Cell(c, row, Center_In_Table(Table->Cells(c, row), c));
}

bool TMeasure_Form::Open_Port()
{
    try {
        Comm.Set_CommPort(Com_Port);
        Comm.Set_PortOpen(true);
        // Whatever the instrument sends back for this carriage return during the 100 ms wait is
        // flushed, so it cannot be taken for the answer to the first real command.
        Comm.Output("\r");
        sleep_steady(100ms);
        flush_input(Comm);
        return true;
    } catch (const Comm_Error& error) {
        // The run cannot start; the dialog stays, to be closed.
        Comm.Set_PortOpen(false);
        // what() gives narrow text, read here in the local 8-bit encoding.
        Show_Exception_Box(QString::fromLocal8Bit(error.what()));
        return false;
    }
}

void TMeasure_Form::Start_Run()
{
    // Every flag the worker polls is reset before it is resumed.
    Signals.Repeat_Positioning = false;
    Signals.Cover_Open = true;
    Signals.Key_Pressed = false;
    Signals.Ok_Pressed = false;
    Signals.Restart_Cycle = false;
    Signals.All_Measured = false;
    Signals.Cmd_W_Param1.set("0");
    Signals.Cmd_W_Param2.set("0");
    Signals.Protocol_Number.set(Protocol_Number);
    // Id_By_Number puts tube numbers in column 1, otherwise sample names in column 2.
    Tube_Column = Id_By_Number ? 1 : 2;

    // The space between the table's bottom and the Dialog widget, which FormResize keeps when the
    // window changes size.
    Table_Gap = Dialog->y() - (Table->y() + Table->height());
    // Fewer tubes than one load keep the designed height; otherwise a row's designed height is
    // scaled: 390 / 13 = 30, so 24 tubes give 30 × 25 plus six grid lines.
    Table_Full_Height = Run.Total_Tubes() < Load_Tubes
        ? Table->height()
        : Table->height() / Design_Rows * (Run.Total_Tubes() + 1) + 6 * TStringGrid::GridLineWidth;
    Table_Client_Width = Table->ClientWidth();
    // Table_Full_Height is now set, so this first layout is not skipped.
    FormResize();

    Series1->setColor(to_qcolor(Result_Colors[5]));
    Series2->setColor(to_qcolor(Result_Colors[6]));
    // Resumed last, so the worker starts only with the signals, table and chart ready.
    Meas_Thread->Resume();
}

void TMeasure_Form::done(int result)
{
    // Inside a reply the worker is blocked on this handler; FormClose would wait for that worker,
    // so only Terminate is asked and the result is kept for later.
    if (Handling_Reply > 0) {
        // The worker waits for this very handler: stop it now, close after.
        if (Meas_Thread)
            Meas_Thread->Terminate();
        Close_Pending = result;
        return;
    }
    // Cleared so that a close already made is not replayed when a handler returns.
    Close_Pending.reset();
    FormClose();
    QDialog::done(result);
}

void TMeasure_Form::FormClose()
{
    // done and the destructor both call this; only the first call does the work.
    if (Closed)
        return;
    Closed = true;
    Timer_att->stop();
    Timer_Wait->stop();
    // Both threads are asked to stop before either is waited for, so they wind down together.
    for (TThread* thread : {static_cast<TThread*>(Meas_Thread.get()), static_cast<TThread*>(Anim_Thread.get())})
        if (thread)
            thread->Terminate();
    for (TThread* thread : {static_cast<TThread*>(Meas_Thread.get()), static_cast<TThread*>(Anim_Thread.get())})
        if (thread)
            thread->WaitFor();
    // Closed only after both threads have ended, so the worker cannot write to a closed port.
    Comm.Set_PortOpen(false);
}

void TMeasure_Form::Answer_Sync(bool no_answer, const QString& command, const QString& reply)
{
    // The counter goes back down even when Comm_Answer throws.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    {
        Depth handling(Handling_Reply);
        Comm_Answer(no_answer, command, reply);
    }
    // Only the outermost handler replays a close; queued, so done runs after this call has
    // returned and the worker is released.
    if (Handling_Reply == 0 && Close_Pending)
        QMetaObject::invokeMethod(this, [this, result = *Close_Pending] { done(result); }, Qt::QueuedConnection);
}

void TMeasure_Form::Stop_Wait_Timer()
{
    // Once the answer is missing or the worker is gone or stopping, no animation is resumed.
    if (Signals.No_Answer || !Meas_Thread || Meas_Thread->Terminated())
        return;
    Timer_att->stop();
    if (Anim_Thread && Anim_Thread->Suspended())
        Anim_Thread->Resume();
}

void TMeasure_Form::Paint_Channels()
{
    if (Signals.No_Answer || !Meas_Thread || Meas_Thread->Terminated())
        return;
    // Four-channel versions draw four channels, any other draws two.
    Paint_Box->Show_Channels(is_four_channel(Signals.Meas_Device_Version.get()) ? 4 : 2);
}

void TMeasure_Form::Show_Device_Identity(const Device_Identity& identity)
{
    // Panels 0, 1 and 3 are blanked first, so an empty field leaves no text from an earlier
    // instrument; panel 2 keeps its text.
    for (int panel : {0, 1, 3})
        StatusBar->Set_Panel_Text(panel, " ");
    if (!identity.name.isEmpty())
        StatusBar->Set_Panel_Text(0, identity.name);
    if (!identity.serial.isEmpty())
        StatusBar->Set_Panel_Text(3, identity.serial);
}

QString TMeasure_Form::Center_In_Table(const QString& text, int column) const
{
    return Table->Centred_Text(text, column);
}

bool TMeasure_Form::Channel_In_Use(int channel, int row) const
{
    return channel_in_use(Prot, Test_Count, channel, row, Signals.Meas_Device_Version.get());
}

void TMeasure_Form::Check_Background_Tubes()
{
    // A spread within bounds shows nothing; otherwise the warning comes in the operator's
    // language.
    if (background_spread_ok(List_Fam_fon, List_Hex_fon, Err_fon))
        return;
    Show_In_Language({"Обратите внимание на значения фоновых пробирок!\r\nВозможно перепутаны пробирки.", "Детекция",
                      MB_OK | MB_ICONWARNING},
                     {"Attention to background tubes values! Tubes could be confused.", Dlg_Type::Warning, mbOK});
}

void TMeasure_Form::FormResize()
{
    if (Table_Full_Height == 0)
        return;  // laid out once the protocol's tubes are known
    // The table grows to at most its full height and shrinks to keep Table_Gap above the Dialog
    // widget.
    Table->resize(Table->width(), std::min(Dialog->y() - Table_Gap - Table->y(), Table_Full_Height));
    // Resizing can change the client width, so the recorded one is put back.
    if (Table_Client_Width != 0)
        Table->Set_ClientWidth(Table_Client_Width);
}

void TMeasure_Form::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TMeasure_Form::keyPressEvent(QKeyEvent* event)
{
    // Escape would leave the run without a question; Cancel asks.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TMeasure_Form::Back_ButtonClick()
{
    const int answer = Show_In_Language(
        {"Вы уверены, что надо повторить детекцию?", "Детекция", MB_YESNO | MB_ICONQUESTION},
        {"Repeat detection?", Dlg_Type::Confirmation, mbYes | mbNo});
    if (answer == IDNO)
        return;
    Ok_Button->setFocus();
    sleep_steady(100ms);
    // Run.Back gives the rows of the load to measure again, or nothing when there is none.
    const auto rows = Run.Back();
    if (!rows)
        return;
    // At the first load there is nothing further back, so Back is disabled.
    if (Run.Load_Index == 0)
        Back_Button->setEnabled(false);
    Show_Load_Prompt(rows->first, rows->last);
    // Only the four value columns are cleared; tube and sample texts stay.
    for (int row = rows->first; row <= rows->last; ++row)
        for (int c = 3; c <= 6; ++c)
            Table->Set_Cell(c, row, QString());
    Refill_Chart(0, 0);
    Table->viewport()->update();
    Progress_protocol->setValue(Run.Back_Progress());
    Signals.Cmd_W_Param1.set("0");
    // Detection_Finished is cleared so Ok cannot hand over until the load has been measured again;
    // Restart_Cycle tells the worker to repeat the load.
    Run.Detection_Finished = false;
    Signals.Restart_Cycle = true;
    Signals.All_Measured = false;
}

void TMeasure_Form::Cancel_ButtonClick()
{
    const int answer = Show_In_Language(
        {"Вы уверены, что надо закончить детекцию без сохранения результатов?", "Детекция",
         MB_YESNO | MB_ICONQUESTION},
        {"Results are not saved. Exit without saving?", Dlg_Type::Confirmation, mbYes | mbNo});
    // Inside a reply, done only schedules the close, so the code below still runs.
    if (answer == IDYES)
        done(QDialog::Rejected);
    // Enter presses the focused button, so the focus goes back to Ok.
    if (Ok_Button->isEnabled())
        Ok_Button->setFocus();
}

void TMeasure_Form::SpeedButton1Click()
{
    const QString path = App_Dir + "Data_imitation.txt";
    const auto bytes = read_whole_file(path);
    if (!bytes) {
        Show_Exception_Box("Cannot open file \"" + path + "\".");
        return;
    }
    // Readings for one load replace the measurement; each of rows 1..Load_Tubes gets its empty
    // marks cleared and four values written to both the table and Run.Values.
    const std::vector<Imitated_Reading> readings = imitation_readings(*bytes, Load_Tubes);
    Signals.Send_N_Command = false;
    for (int row = 1; row <= Load_Tubes; ++row) {
        Run.Clear_Empty(row);
        for (size_t k = 0; k < 4; ++k) {
            const int32_t value = readings[size_t(row - 1)][k];
            const int column = 3 + int(k);
            Table->Set_Cell(column, row, Center_In_Table(QString::number(value), column));
            Run.Values[k][size_t(row)] = value;
        }
    }
    // Indices 0..Load_Tubes, matching the rows just filled.
    Refill_Chart(4, Load_Tubes + 1);
    Table->viewport()->update();
}

void TMeasure_Form::Refill_Chart(int channels, int last_index)
{
    QBarSet* const sets[] = {Series1, Series2, Series3, Series4};
    double top = 0;
    // Sets at or beyond `channels` get no bars; the axis top comes only from indices
    // 1..Load_Tubes.
    for (int k = 0; k < 4; ++k) {
        QList<qreal> bars;
        if (k < channels)
            for (int i = 0; i <= last_index; ++i) {
                bars << Run.Values[size_t(k)][size_t(i)];
                if (i >= 1 && i <= Load_Tubes)
                    top = std::max(top, bars.back());
            }
        // Each set is emptied and refilled, not appended to.
        sets[k]->remove(0, sets[k]->count());
        sets[k]->append(bars);
    }
    // A top of 2000 gives 2100 before Qt rounds the range to nice numbers; with no positive bar
    // the range is 0..100.
    Chart_Left_Axis->setRange(0, top > 0 ? top * 1.05 : 100);
    Chart_Left_Axis->applyNiceNumbers();
}

int TMeasure_Form::Visible_Rows() const
{
    // Whole rows only: a 300-pixel viewport with 24-pixel rows and 1-pixel lines gives 300 / 25 =
    // 12.
    return Table->viewport()->height() / (Table->RowHeight() + TStringGrid::GridLineWidth);
}

void TMeasure_Form::TableDrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected)
{
    const QString text = Table->Cells(column, row).trimmed();
    const QFont font = Table->font();
    painter.setPen(Qt::black);

    if (row == 0) {
        // This hook draws nothing for the title row's first three columns.
        if (column < 3)
            return;
        // Trailing blanks set the title's distance from the column's right edge.
        static const char* const titles[] = {"Fam  ", "Hex  ", "Rox ", "Cy5  "};
        const QString title = titles[column - 3];
        const QPixmap icon = channel_picture(column - 3, true);
        painter.drawPixmap(rect.left() + 1, rect.top() + (rect.height() - icon.height()) / 2, icon);
        // The title stands right-aligned beside the picture, never over it
        // nor over the column's line: where the room is short its trailing
        // blanks give way, then it is written smaller.
        const QRect room = rect.adjusted(1 + icon.width(), 0, -1, 0);
        // The font is fitted to the trimmed title, so only the visible text has to fit in the
        // room.
        painter.setFont(font_to_fit(font, room.width(), title.trimmed()));
        QRect place = rect;
        // Right alignment that stops at the picture: with rect.right() = 79 and a 40-pixel title
        // it starts at 40; a 70-pixel title would start at 10, so it starts at room.left()
        // instead.
        place.setLeft(std::max(room.left(), rect.right() + 1 - painter.fontMetrics().horizontalAdvance(title)));
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
        return;
    }

    if (column == 0) {
        painter.fillRect(rect, Table->Fixed_Color());
        QFont position = smaller(font);
        position.setFamily("Times New Roman");
        painter.setFont(position);
        // Position within its load: with twelve tubes per load rows 1, 13 and 25 all show 1.
        painter.drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::number((row - 1) % Load_Tubes + 1));
        // A red "?" marks a row with any channel left without a reading.
        if (Run.Any_Empty(row)) {
            QFont mark = smaller(font);
            mark.setBold(false);
            painter.setFont(mark);
            painter.setPen(Qt::red);
            painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, "? ");
        }
        return;
    }

    // A channel with no reading is drawn on yellow.
    if (column >= 3 && Run.Empty(row, column - 3)) {
        painter.fillRect(rect, Qt::yellow);
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    // Drawn after the yellow, so the selection colour wins.
    if (selected) {
        painter.fillRect(rect, Table->Cell_Color());
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    if (column >= 3) {
        const int test = test_of_row(Prot, Test_Count, row);
        // Drawn last, so a channel that the row's test does not use is covered in the button
        // colour, text included.
        if (test >= 0 && channel_role(Prot.Test_Code[size_t(test)], column - 3) == Channel_Role::Not_Used)
            painter.fillRect(rect, palette().color(QPalette::Button));
    }
}
