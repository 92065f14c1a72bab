/*
 * Lays out the printed report as pages of positioned texts, rectangles and lines without drawing
 * them. layout_report derives the geometry from the page size and lets Report_Builder walk the
 * tests. Each page opens with a header, and each test gets a block: a seven-column tube table
 * beside a bar area, where each used channel's value becomes a coloured bar, with limit lines and
 * a value scale below. A test whose tubes overflow the page continues in a further block on the
 * next page. Text sizes come from the caller's measure function.
 */
#include "results/report_layout.h"

#include "app/channel_word.h"
#include "app/grid_judgement.h"
#include "platform/text/date_time_format.h"
#include "platform/text/decimal_separator.h"
#include "results/get_line.h"

#include <algorithm>
#include <cmath>

namespace {

// Fixed report texts of one language; words_of picks Russian for language 0 and English for any
// other value.
struct Report_Words {
    QString title_prefix, operator_label, continued, tube, sample, result, control_mark, background, failure,
        footnote, note;
};

const Report_Words Russian{"Протокол №", "Оператор: ", "  (продолжение)", "Пробирка", "Образец", "Результат",
                           "вк", "фон", "нд", "*Нормированные значения", "Примечание:  "};
const Report_Words English{"Protocol №", "Operator: ", "  (continue)", "Tube", "Sample", "Results",
                           "ic", "bg", "failure", "*Normalization values", "Note:  "};

const Report_Words& words_of(int language)
{
    return language == 0 ? Russian : English;
}

const std::array<QString, Channel_Count> Channel_Names{"Fam", "Hex", "Rox", "Cy5"};
const std::array<QColor, Channel_Count> Channel_Colors{QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 128, 0),
                                                       QColor(255, 0, 255)};

const Report_Font Base{};
constexpr int Frame_Pen = 4;  // the pen of the table's and the bar area's frames
const Report_Font Bold{8, true, false};
const Report_Font Italic{8, false, true};
const Report_Font Title_Font{12, true, false};
const Report_Font Test_Name_Font{14, false, false};
const Report_Font Scale_Font{7, false, true};  // the footnote's italic is still on

// Only the width of this text places the instrument's serial text, in either language.
const QString Operator_Indent = QStringLiteral("Оператор:  ");

bool channel_in_use(const Protocol& prot, int test, int channel)
{
    return channel_role(prot.Test_Code[size_t(test)], channel) != Channel_Role::Not_Used;
}

// Columns 0 to 6 are tube, sample, result and the four channels; any other number falls to Cy5's
// text.
const QString& column_text(const Protocol& prot, int test, int column)
{
    const auto t = size_t(test);
    switch (column) {
    case 0: return prot.Col_Tube[t];
    case 1: return prot.Col_Sample[t];
    case 2: return prot.Col_Result[t];
    case 3: return prot.Col_Fam[t];
    case 4: return prot.Col_Hex[t];
    case 5: return prot.Col_Rox[t];
    default: return prot.Col_Cy5[t];
    }
}

float channel_max(const Protocol& prot, int test, int channel)
{
    const auto t = size_t(test);
    switch (channel) {
    case Fam: return prot.Test_Max_Fam[t];
    case Hex: return prot.Test_Max_Hex[t];
    case Rox: return prot.Test_Max_Rox[t];
    default: return prot.Test_Max_Cy5[t];
    }
}

float channel_norm(const Protocol& prot, int test, int channel)
{
    const auto t = size_t(test);
    switch (channel) {
    case Fam: return prot.Test_Norm_Fam[t];
    case Hex: return prot.Test_Norm_Hex[t];
    case Rox: return prot.Test_Norm_Rox[t];
    default: return prot.Test_Norm_Cy5[t];
    }
}

class Report_Builder {
public:
    Report_Builder(const Report_Input& input, const Report_Geometry& g, const Text_Size& measure)
        : in_(input), prot_(*input.prot), g_(g), measure_(measure), words_(words_of(input.language))
    {
    }

    // Returns at least one page. When the row height g_.R is below 1, that page is left empty,
    // because the row count would divide by it.
    std::vector<Report_Page> run()
    {
        pages_.emplace_back();
        if (g_.R < 1)
            return std::move(pages_);
        const int tests = int(std::min<qsizetype>(in_.test_names.size(), Max_Tests));
        bool new_page = true;
        bool test_complete = true;
        int last = 0;
        for (int i = 0; i < tests;) {
            if (new_page)
                page_header();
            y_ += g_.M;
            // This is the number of tube rows that fit below y_ above the bottom margin, less 8
            // rows for the block's other parts. For example, with H 3300, M 165, R 49 and y_ 330:
            // (3300-330-165)/49 = 57, less 8 gives 49.
            const int rows = (g_.H - y_ - g_.M) / g_.R - 8;
            // When not even one row fits, the page is numbered and closed, and the same test
            // starts again under a new header.
            if (rows < 1) {
                page_break();
                new_page = true;
                continue;
            }
            new_page = false;
            // A negative tube count is taken as 0. Then first 1 lies past last 0 and the block has
            // no tube rows.
            const int amount = std::max(0, prot_.Test_Amount[size_t(i)]);
            const int first = test_complete ? 1 : last + 1;
            // With amount 60 and rows 49: first is 1 and 59 > 49, so tubes 1..49 go here. On the
            // next page first is 50 and 60-50 = 10 fits, so the block takes 50..60 and the test is
            // complete.
            test_complete = amount - first <= rows;
            last = test_complete ? amount : first + rows - 1;
            block(i, first, last);
            if (test_complete)
                ++i;
        }
        // The last page is numbered like the others.
        if (!pages_.back().items.empty())
            page_number();
        return std::move(pages_);
    }

private:
    void text(int x, int y, const QString& t, const Report_Font& font)
    {
        pages_.back().items.push_back(Report_Text{{x, y}, t, font});
    }

    void centred(int x, int y, int w, int h, const QString& t, const Report_Font& font)
    {
        const QSize size = measure_(t, font);
        text(x + (w - size.width()) / 2, y + (h - size.height()) / 2, t, font);
    }

    void rect(int x1, int y1, int x2, int y2, int pen_width, QColor brush = Qt::white)
    {
        pages_.back().items.push_back(Report_Rect{{x1, y1}, {x2, y2}, pen_width, brush});
    }

    void line(int x1, int y1, int x2, int y2, int pen_width, Qt::PenStyle style = Qt::SolidLine)
    {
        pages_.back().items.push_back(Report_Line{{x1, y1}, {x2, y2}, pen_width, style});
    }

    void page_header()
    {
        y_ = g_.M;
        text(g_.L, g_.M, in_.title, Title_Font);
        text(g_.XB, g_.M, words_.operator_label + in_.operator_name, Base);
        // The protocol info sits one row under the operator line, indented by the width of
        // Operator_Indent.
        text(g_.XB + measure_(Operator_Indent, Base).width(), g_.M + g_.R, in_.protocol_info, Base);
    }

    void page_number()
    {
        // pages_.size() is the number of the page being finished; the number's left edge sits at
        // the page centre on the bottom margin.
        text(g_.W / 2, g_.H - g_.M, QString::number(pages_.size()), Base);
    }

    void page_break()
    {
        page_number();
        const size_t items = pages_.back().items.size();
        pages_.emplace_back();
        pages_.back().items.reserve(items);  // pages of one report hold about as many
    }

    int column_left(int column) const
    {
        int x = g_.L;
        for (int c = 0; c < column; ++c)
            x += g_.w[size_t(c)];
        return x;
    }

    void block(int test, int first, int last)
    {
        const auto t = size_t(test);
        const int R = g_.R;
        const int tubes = last - first + 1;
        text(g_.L, y_, in_.test_names[test] + (first != 1 ? words_.continued : QString()), Test_Name_Font);
        y_ += 2 * R;

        // Two header rows plus one row per tube. The same height frames the bar area to the
        // table's right.
        const int table_height = (tubes + 2) * R;
        rect(g_.L, y_, g_.L + g_.T, y_ + table_height, Frame_Pen);
        rect(g_.XB, y_, g_.XB + g_.B, y_ + table_height, Frame_Pen);
        line(g_.XB, y_ + 2 * R, g_.XB + g_.B, y_ + 2 * R, 1);
        legend();
        for (int c = 1; c <= 7; ++c)
            line(column_left(c), y_, column_left(c), y_ + table_height, 1);

        const std::array<QString, 7> headers{words_.tube, words_.sample, words_.result, Channel_Names[0],
                                             Channel_Names[1], Channel_Names[2], Channel_Names[3]};
        for (int c = 0; c < 7; ++c)
            centred(column_left(c), y_, g_.w[size_t(c)], 2 * R, headers[size_t(c)], Bold);
        y_ += 2 * R;
        // An internal control channel's mark goes into its header cell, offset by two thirds of
        // column 3's width.
        for (int k = 0; k < Channel_Count; ++k)
            if (channel_role(prot_.Test_Code[t], k) == Channel_Role::Internal_Control)
                text(column_left(3 + k) + g_.w[3] - g_.w[3] / 3, y_ - 2 * R + 1, words_.control_mark, Base);
        line(g_.L, y_, g_.L + g_.T, y_, 1);

        const float basis = report_scale_basis(prot_, test);
        // For example, bar area B 600 and basis 1.1 give about 545.45 pixels per unit;
        // report_scale_basis never returns zero.
        const float scale = float(g_.B) / basis;  // pixels per unit
        // A continued test's block takes its tubes where the one before stopped.
        if (first == 1) {
            // A new test reopens its seven column texts at their first line, and each tube_row
            // takes the next line of every one, so rows must come in tube order.
            tube_lines_.clear();
            for (int c = 0; c < 7; ++c)
                tube_lines_.emplace_back(column_text(prot_, test, c));
        }
        for (int r = 0; r < tubes; ++r) {
            tube_row(test, first + r, scale);
            y_ += R;
            line(g_.L, y_, g_.L + g_.T, y_, 1);
        }

        text(g_.L, y_, words_.footnote, Italic);
        for (int k = 0; k < Channel_Count; ++k) {
            if (!in_.norm_shown[size_t(k)])
                continue;
            const QString norm = "*" + FloatToStrF(channel_norm(prot_, test, k), 3, 2);
            const int width = measure_(norm, Italic).width();
            text(column_left(3 + k) + (g_.w[size_t(3 + k)] - width) / 2, y_, norm, Italic);
        }
        // y_ is now the table's bottom line, so the limit lines reach up from it over the tube
        // rows, and the scale hangs below it.
        limit_lines(test, tubes, basis, scale);
        value_scale(basis, scale);
        y_ += R;
        text(g_.L, y_, words_.note + prot_.Test_Note[t], Base);
    }

    void legend()
    {
        // Fam and Hex stack in the left legend column, one sixteenth into the bar area; Rox and
        // Cy5 stack in the right column at x2.
        const int x1 = g_.XB + g_.B / 16;
        // The right column's names keep the left column's margin from the
        // frame (half its pen lies inside): a wide font moves the column left.
        const int widest = std::max(measure_(Channel_Names[2], Base).width(), measure_(Channel_Names[3], Base).width());
        const int names_end = g_.XB + g_.B - Frame_Pen / 2 - g_.B / 16;
        // With B 600, a widest name of 40 and pen 4: names_end = XB+600-2-37 = XB+561, so x2 =
        // min(XB+375, XB+371) = XB+371.
        const int x2 = std::min(g_.XB + 5 * g_.B / 8, names_end - widest - g_.B / 4);
        const int ly = y_ + g_.R - g_.r10 - 2 * g_.r6;
        const std::array<QPoint, Channel_Count> at{QPoint(x1, ly), QPoint(x1, ly + 4 * g_.r6), QPoint(x2, ly),
                                                   QPoint(x2, ly + 4 * g_.r6)};
        for (int k = 0; k < Channel_Count; ++k) {
            const QPoint p = at[size_t(k)];
            // Each swatch is one sixth of B wide and r6 high; its name starts a quarter of B in,
            // two r6 above the swatch.
            rect(p.x(), p.y(), p.x() + g_.B / 6, p.y() + g_.r6, 1, Channel_Colors[size_t(k)]);
            text(p.x() + g_.B / 4, p.y() - 2 * g_.r6, Channel_Names[size_t(k)], Base);
        }
    }

    void tube_row(int test, int tube, float scale)
    {
        std::array<QString, 7> cells;
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c] = tube_lines_[c].next();
        const std::array<QString, 4> channel_texts{cells[3], cells[4], cells[5], cells[6]};
        int x = g_.L;
        for (int c = 0; c < 7; ++c) {
            const int k = c - 3;
            const QString shown = c < 3 ? cells[size_t(c)]
                                        : report_channel_text(prot_, test, tube, k, channel_texts,
                                                              in_.show_words[size_t(k)], in_.language);
            centred(x, y_, g_.w[size_t(c)], g_.R, shown, c == 2 ? Bold : Base);
            x += g_.w[size_t(c)];
        }

        // Four bar slots of height r6 are stacked in the row, r10/2 apart. An unused channel keeps
        // its slot empty.
        int bar_y = y_ + g_.R / 2 - g_.r10 / 2 - 2 * g_.r6;
        for (int k = 0; k < Channel_Count; ++k) {
            if (channel_in_use(prot_, test, k)) {
                // Bars stay inside the bar area, as the chart's value axis starts at 0.
                if (const auto value = text_to_float(channel_texts[size_t(k)])) {
                    // For example, value 0.5 at scale 545.45 ends at XB+272. A negative value ends
                    // at XB, giving a bar of no width.
                    const double end = std::clamp(*value * scale + g_.XB, double(g_.XB), double(g_.XB + g_.B));
                    rect(g_.XB, bar_y, int(end), bar_y + g_.r6, 1, Channel_Colors[size_t(k)]);
                }
            }
            bar_y += g_.r10 / 2 + g_.r6;
        }
    }

    void limit_lines(int test, int tubes, float basis, float scale)
    {
        const auto& lim = prot_.Test_Lim[size_t(test)];
        const std::array<std::pair<float, Qt::PenStyle>, 3> limits{
            {{lim[0], Qt::SolidLine}, {lim[1], Qt::SolidLine}, {lim[2], Qt::DotLine}}};
        for (const auto& [limit, style] : limits) {
            if (limit < 0 || limit > basis)
                continue;
            // A limit kept here lies within 0..basis, so its line falls inside the bar area;
            // lim[2] is drawn dotted.
            const int x = int(g_.XB + double(limit) * scale);
            line(x, y_, x, y_ - tubes * g_.R, 2, style);
        }
    }

    void value_scale(float basis, float scale)
    {
        // For example, basis 253.4 gives top 253 and step 100, so ticks fall at 0, 100 and 200,
        // each labelled with its left edge at the tick.
        const double top = std::floor(double(basis));
        double step = report_scale_step(top);
        // Ticks less than a pixel apart would print as one black band, and a
        // huge maximum would never see its last tick: thinned out then.
        while (step * double(scale) < 1 && step < top)
            step *= 10;
        const int tick_end = int(y_ + 0.2 * g_.R);
        for (int j = 0; j * step <= top; ++j) {
            const double v = j * step;
            const int x = int(g_.XB + v * scale);
            line(x, y_, x, tick_end, 2);
            text(x, tick_end, QString::number(v, 'f', 0), Scale_Font);
        }
    }

    const Report_Input& in_;
    const Protocol& prot_;
    const Report_Geometry& g_;
    const Text_Size& measure_;
    const Report_Words& words_;
    std::vector<Report_Page> pages_;
    std::vector<Line_Reader> tube_lines_;  // the seven column texts of the test being laid out
    int y_ = 0;
};

} // namespace

// Sizes are proportions of the page. The seven columns take 12, 16, 8 and 6 percent of the width,
// T is their sum, B is 25%, L is 10% and M is 5% of the height. For example, a 2400 by 3300 page
// gives T 1440, G 12, XB 1692, B 600, R 49, r6 8 and r10 4.
Report_Geometry report_geometry(QSize page)
{
    Report_Geometry g;
    g.W = page.width();
    g.H = page.height();
    const std::array<int, 7> percent{12, 16, 8, 6, 6, 6, 6};
    for (size_t c = 0; c < 7; ++c) {
        g.w[c] = g.W * percent[c] / 100;
        g.T += g.w[c];
    }
    g.B = g.W * 25 / 100;
    g.L = g.W * 10 / 100;
    g.M = g.H * 5 / 100;
    g.G = int(g.W * 0.005);
    g.XB = g.L + g.T + g.G;
    // H / 100 is integer division, so a page under 100 high gives R 0, and run then lays out
    // nothing.
    g.R = int((g.H / 100) * 1.5);
    g.r6 = g.R / 6;
    g.r10 = g.R / 10;
    return g;
}

std::vector<Report_Page> layout_report(const Report_Input& input, QSize page, const Text_Size& measure)
{
    const Report_Geometry g = report_geometry(page);
    return Report_Builder(input, g, measure).run();
}

QString report_title(const QString& file_panel, const QString& protocol_number, const QDateTime& now,
                     int language, const QLocale& locale)
{
    // Without a file name, the title is the language's prefix, the trimmed protocol number, and
    // then the date as format_date_time writes it after two blanks.
    if (file_panel.isEmpty())
        return words_of(language).title_prefix + trim_blanks(protocol_number).toString()
            + format_date_time(u"  dmmmyyyy", now, locale);
    // The name of the result file, whatever the case of its extension.
    qsizetype end = file_panel.indexOf(".zun", 0, Qt::CaseInsensitive);
    // Without ".zun" the name ends before the last "__", so "run7__A" gives "run7". With neither,
    // left(-1) keeps the whole text.
    if (end < 0)
        end = file_panel.lastIndexOf("__");
    return file_panel.left(end);
}

QString report_channel_text(const Protocol& prot, int test, int tube, int channel,
                            const std::array<QString, 4>& row_texts, bool show_words, int language)
{
    // Returns empty for a test index out of range or an unused channel. A cell with no judgement
    // word prints its own trimmed text.
    if (!is_test_index(test) || !channel_in_use(prot, test, channel))
        return {};
    const auto word = judge_channel_cell(prot, test, tube, channel, row_texts);
    const QString text = row_texts[size_t(channel)].trimmed();
    if (!word)
        return text;
    // With words turned off, the judged cell's text is printed as a number through FloatToStrF.
    if (!show_words)
        return FloatToStrF(*text_to_float(text), 4, 2);
    switch (*word) {
    // Failure and Background have report words of their own; every other word comes from
    // grid_word_text.
    case Grid_Word::Failure: return words_of(language).failure;
    case Grid_Word::Background: return words_of(language).background;
    default: return grid_word_text(*word, language);
    }
}

// For example, with Fam max 50 and Hex max 80 in use, basis becomes 80, and times 1.1 gives 88. A
// high limit lim[1] of 100 then makes it 110.
float report_scale_basis(const Protocol& prot, int test)
{
    float basis = 1.0f;
    for (int k = 0; k < Channel_Count; ++k) {
        const float max = channel_max(prot, test, k);
        // Fam's maximum replaces the start value; the others only raise it.
        if (channel_in_use(prot, test, k) && (k == Fam || max > basis))
            basis = max;
    }
    basis *= 1.1f;
    const float high = prot.Test_Lim[size_t(test)][1];
    if (basis < high)
        basis = high * 1.1f;
    // A basis that is no positive number would put bars and ticks anywhere.
    if (!std::isfinite(basis) || basis <= 0)
        return 1.1f;
    return basis;
}

// A top of exactly 100 is not above 100, so it gets step 10, with ticks 0, 10, ..., 100.
double report_scale_step(double basis_floor)
{
    if (basis_floor > 100)
        return 100;
    if (basis_floor > 10)
        return 10;
    return 1;
}
