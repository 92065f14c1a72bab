#include "app/channel_word.h"
#include "platform/text/decimal_separator.h"
#include "results/report_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A page of 2000 x 3000 pixels: table from x 200 (columns 240, 320, 160 and
// 120 each channel), bar area from 1410, 500 wide; margin 150; rows 45.
const QSize Page{2000, 3000};
constexpr int L = 200, XB = 1410, B = 500, M = 150, R = 45;
constexpr int Fam_Left = 920, Hex_Left = 1040;

// Every character is as wide as the font's size, every line twice as high.
QSize fake_size(const QString& text, const Report_Font& font)
{
    return {int(text.size()) * font.size, 2 * font.size};
}

const QColor Fam_Blue(0, 0, 255);
const QColor Hex_Lime(0, 255, 0);

std::vector<Report_Text> texts(const Report_Page& page)
{
    std::vector<Report_Text> found;
    for (const Report_Item& item : page.items)
        if (const auto* t = std::get_if<Report_Text>(&item))
            found.push_back(*t);
    return found;
}

const Report_Text* find_text(const Report_Page& page, const QString& text)
{
    for (const Report_Item& item : page.items)
        if (const auto* t = std::get_if<Report_Text>(&item); t && t->text == text)
            return t;
    return nullptr;
}

// The texts of one table row (the cells are centred: tops at row top + 14).
QStringList row(const Report_Page& page, int row_top)
{
    QStringList cells;
    for (const Report_Text& t : texts(page))
        if (t.at.y() == row_top + 14 && t.font == Report_Font{})
            cells << t.text;
    return cells;
}

// Bars of one channel, from the bar area's left edge.
std::vector<Report_Rect> bars(const Report_Page& page, const QColor& color)
{
    std::vector<Report_Rect> found;
    for (const Report_Item& item : page.items)
        if (const auto* r = std::get_if<Report_Rect>(&item); r && r->brush == color && r->from.x() == XB)
            found.push_back(*r);
    return found;
}

std::vector<Report_Line> vertical_lines(const Report_Page& page, int pen_width)
{
    std::vector<Report_Line> found;
    for (const Report_Item& item : page.items)
        if (const auto* l = std::get_if<Report_Line>(&item);
            l && l->pen_width == pen_width && l->from.x() == l->to.x() && l->from.y() > l->to.y())
            found.push_back(*l);
    return found;
}

// The names of the blocks on a page, in order.
QStringList block_names(const Report_Page& page)
{
    QStringList names;
    for (const Report_Text& t : texts(page))
        if (t.font.size == 14)
            names << t.text;
    return names;
}

QString numbered_lines(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QString::number(i) + "\r\n";
    return text;
}

} // namespace

class PrintReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        override_decimal_separator(u'.');
        // HBV: Fam specific (limits 5..30), Hex internal control (low 2);
        // the last of its four tubes is a background tube.
        prot.Col_Tube[0] = "  1\r\n  2\r\n  3\r\n  4\r\n";
        prot.Col_Sample[0] = " Ivanov\r\nPetrov\r\nSidorov\r\nK-\r\n";
        prot.Col_Result[0] = "+\r\nfailure\r\n?\r\nфон\r\n";
        prot.Col_Fam[0] = " 40.00\r\n1\r\n10\r\n0.5\r\n";
        prot.Col_Hex[0] = "20\r\n1\r\n3\r\n0.5\r\n";
        prot.Col_Rox[0] = prot.Col_Cy5[0] = "\r\n\r\n\r\n\r\n";
        prot.Test_Note[0] = "batch 7";
        prot.Test_Amount[0] = 4;
        prot.Test_Background[0] = 1;
        prot.Test_Norm_Fam[0] = 0.853f;
        prot.Test_Norm_Hex[0] = 1.25f;
        prot.Test_Max_Fam[0] = 40;
        prot.Test_Max_Hex[0] = 20;
        prot.Test_Lim[0] = {5, 30, 2, 0, 0, 0, 0, 0};
        prot.Test_Code[0] = 0xA4;

        input.prot = &prot;
        input.test_names = {"HBV"};
        input.title = "Protocol №12  5Mar2025";
        input.operator_name = "Ivanov";
        input.protocol_info = "SN0451";
        input.norm_shown = {true, true, false, false};
        input.language = 1;
    }

    void TearDown() override { override_decimal_separator(std::nullopt); }

    std::vector<Report_Page> layout() const { return layout_report(input, Page, fake_size); }

    // Test `index` with `tubes` numbered tubes, its Fam values all 1.
    void add_test(int index, const QString& name, int tubes)
    {
        const auto t = size_t(index);
        prot.Col_Tube[t] = numbered_lines(tubes);
        prot.Col_Fam[t] = QString("1\r\n").repeated(tubes);
        prot.Test_Amount[t] = tubes;
        prot.Test_Max_Fam[t] = 1;
        prot.Test_Code[t] = 0xA4;
        if (input.test_names.size() <= index)
            input.test_names.resize(index + 1);
        input.test_names[index] = name;
    }

    Protocol prot;
    Report_Input input;
};

TEST_F(PrintReport, OneTestOnOnePage)
{
    const auto pages = layout();
    ASSERT_EQ(pages.size(), 1u);
    const Report_Page& page = pages[0];

    // Page header, then the block from twice the margin.
    const Report_Text* title = find_text(page, "Protocol №12  5Mar2025");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->at, QPoint(L, M));
    EXPECT_EQ(title->font, (Report_Font{12, true, false}));
    EXPECT_EQ(find_text(page, "Operator: Ivanov")->at, QPoint(XB, M));
    EXPECT_EQ(find_text(page, "SN0451")->at, QPoint(XB + 11 * 8, M + R));  // beside "Оператор:  "
    EXPECT_EQ(find_text(page, "HBV")->at, QPoint(L, 2 * M));
    EXPECT_EQ(find_text(page, "HBV")->font.size, 14);

    // Bold headers centred in their two-row cells; the control mark on Hex.
    const int table_top = 2 * M + 2 * R;
    EXPECT_EQ(find_text(page, "Tube")->at, QPoint(L + (240 - 32) / 2, table_top + (2 * R - 16) / 2));
    EXPECT_TRUE(find_text(page, "Results")->font.bold);
    EXPECT_EQ(find_text(page, "ic")->at, QPoint(Hex_Left + 120 - 40, table_top + 1));

    // Rows: values with two decimals; the Rox and Cy5 channels are not used.
    const int rows_top = table_top + 2 * R;
    EXPECT_EQ(row(page, rows_top), QStringList({"1", "Ivanov", "40.00", "20.00", "", ""}));
    EXPECT_EQ(row(page, rows_top + 3 * R), QStringList({"4", "K-", "0.50", "0.50", "", ""}));
    EXPECT_EQ(find_text(page, "1")->at, QPoint(L + (240 - 8) / 2, rows_top + 14));

    // Bars proportional to the values: 40 is the largest maximum, the area
    // spans 1.1 times it.
    const auto fam = bars(page, Fam_Blue);
    ASSERT_EQ(fam.size(), 4u);
    EXPECT_NEAR(fam[0].to.x() - XB, B * 40 / 44.0, 1);
    EXPECT_NEAR(fam[2].to.x() - XB, B * 10 / 44.0, 1);
    EXPECT_EQ(fam[0].to.y() - fam[0].from.y(), R / 6);
    EXPECT_EQ(bars(page, Hex_Lime).size(), 4u);

    // Limit lines through the four rows: Fam low and high solid, Hex low dotted.
    const int rows_bottom = rows_top + 4 * R;
    const auto limits = vertical_lines(page, 2);
    ASSERT_EQ(limits.size(), 3u);
    const double expected_x[] = {5, 30, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(limits[i].from.x() - XB, B * expected_x[i] / 44.0, 1);
        EXPECT_EQ(limits[i].from.y(), rows_bottom);
        EXPECT_EQ(limits[i].to.y(), rows_top);
    }
    EXPECT_EQ(limits[2].style, Qt::DotLine);

    // Footnote, normalisation values of the ticked boxes, scale and note.
    EXPECT_EQ(find_text(page, "*Normalization values")->at, QPoint(L, rows_bottom));
    EXPECT_EQ(find_text(page, "*0.85")->at, QPoint(Fam_Left + (120 - 40) / 2, rows_bottom));
    EXPECT_FALSE(find_text(page, "*0.00"));  // Rox and Cy5 boxes are not ticked
    for (int v : {0, 10, 20, 30, 40})
        EXPECT_NEAR(find_text(page, QString::number(v))->at.x(), XB + B * v / 44.0, 1) << v;
    EXPECT_FALSE(find_text(page, "50"));
    EXPECT_EQ(find_text(page, "Note:  batch 7")->at, QPoint(L, rows_bottom + R));
}

TEST_F(PrintReport, LegendNamesEndInsideTheBarAreaFrame)
{
    // As designed where they fit: the right column's names at 7/8 of the area.
    const auto designed = layout();
    const auto legend_name = [](const Report_Page& page, const QString& name) {
        for (const Report_Text& t : texts(page))
            if (t.text == name && t.font == Report_Font{})
                return t;
        ADD_FAILURE() << name.toStdString();
        return Report_Text{};
    };
    EXPECT_EQ(legend_name(designed[0], "Rox").at.x(), XB + 5 * B / 8 + B / 4);
    EXPECT_EQ(legend_name(designed[0], "Fam").at.x(), XB + B / 16 + B / 4);

    // A wider font: the names would reach the frame; they keep the legend's
    // left margin from it.
    const auto wide = [](const QString& text, const Report_Font& font) {
        return QSize(int(text.size()) * font.size * 5 / 2, 2 * font.size);
    };
    const auto pages = layout_report(input, Page, wide);
    for (const QString name : {"Fam", "Hex", "Rox", "Cy5"}) {
        const Report_Text t = legend_name(pages[0], name);
        EXPECT_LE(t.at.x() + wide(name, t.font).width(), XB + B - 2 - B / 16) << name.toStdString();
    }
    EXPECT_LT(legend_name(pages[0], "Hex").at.x() + wide("Hex", {}).width(),
              legend_name(pages[0], "Cy5").at.x() - B / 4)
        << "the columns stay apart";
}

TEST_F(PrintReport, WordsFollowTheGridsRulesAndTheLanguage)
{
    input.show_words = {true, true, true, true};
    const int rows_top = 2 * M + 4 * R;
    struct Case {
        int language;
        QStringList tube2, tube3, tube4;
        const char *tube, *result, *mark, *footnote, *note, *op;
    };
    const Case cases[] = {
        // Tube 3's Hex (3) is above its own low limit 2, though below Fam's 5.
        {1, {"2", "Petrov", "failure", "-", "", ""}, {"3", "Sidorov", "?", "+", "", ""},
         {"4", "K-", "bg", "bg", "", ""}, "Tube", "Results", "ic", "*Normalization values", "Note:  batch 7",
         "Operator: Ivanov"},
        {0, {"2", "Petrov", "нд", "-", "", ""}, {"3", "Sidorov", "?", "+", "", ""}, {"4", "K-", "фон", "фон", "", ""},
         "Пробирка", "Результат", "вк", "*Нормированные значения", "Примечание:  batch 7", "Оператор: Ivanov"},
    };
    for (const Case& c : cases) {
        input.language = c.language;
        const auto pages = layout();
        ASSERT_EQ(pages.size(), 1u);
        const Report_Page& page = pages[0];
        // The result column is bold, so it is not among the row's regular texts.
        EXPECT_EQ(row(page, rows_top + R), c.tube2);
        EXPECT_EQ(row(page, rows_top + 2 * R), c.tube3);
        EXPECT_EQ(row(page, rows_top + 3 * R), c.tube4);
        for (const char* text : {c.tube, c.result, c.mark, c.footnote, c.note, c.op})
            EXPECT_TRUE(find_text(page, text)) << text;
        EXPECT_TRUE(find_text(page, c.language ? "Sample" : "Образец"));
    }
}

TEST_F(PrintReport, ChannelCellTexts)
{
    // Fam specific 5..30, Hex internal control from 2, Rox and Cy5 not used.
    struct Case {
        std::array<QString, 4> texts;
        int tube;
        int channel;
        bool words;
        QString shown;
    };
    const Case cases[] = {
        {{"30", "3"}, 1, Fam, true, "?"},     // equal to the high limit
        {{"5", "3"}, 1, Fam, true, "?"},      // equal to the low limit
        {{"30.5", "3"}, 1, Fam, true, "+"},
        {{"4", "3"}, 1, Fam, true, "-"},      // the control passed: a true negative
        {{"4", "1"}, 1, Fam, true, "failure"},
        {{"4", "2"}, 1, Hex, true, "+"},      // a control has no "?"
        {{"4", "1.5"}, 1, Hex, true, "-"},
        {{"4", "1.5"}, 4, Hex, true, "bg"},
        {{"4", "1.5"}, 4, Hex, false, "1.50"},
        {{"", "3"}, 1, Fam, true, ""},        // a tube not measured is not negative
        {{"", "3"}, 1, Fam, false, ""},
        {{"n/a", "3"}, 1, Fam, false, "n/a"},
        {{"4", "3", "7"}, 1, Rox, false, ""}, // channel not used
        {{"123.456", "3"}, 1, Fam, false, "123.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report_channel_text(prot, 0, c.tube, c.channel, c.texts, c.words, 1), c.shown)
            << c.texts[0].toStdString() << " / " << c.texts[1].toStdString() << " channel " << c.channel;
}

TEST_F(PrintReport, BarsStayInTheBarArea)
{
    prot.Col_Fam[0] = "-3\r\n100\r\nabc\r\n\r\n";
    const auto fam = bars(layout()[0], Fam_Blue);
    ASSERT_EQ(fam.size(), 2u);  // no bar for a text that is no number
    EXPECT_EQ(fam[0].to.x(), XB);
    EXPECT_EQ(fam[1].to.x(), XB + B);
}

TEST_F(PrintReport, TestThatDoesNotFitContinuesOnTheNextPage)
{
    // A fresh page holds (3000 - 3 * 150) / 45 - 8 = 48 rows, and one more
    // when they take the test to its end.
    struct Case {
        int tubes;
        size_t pages;
    };
    for (const Case c : {Case{49, 1}, Case{50, 2}, Case{60, 2}}) {
        input.test_names.clear();
        add_test(0, "LONG", c.tubes);
        const auto pages = layout();
        ASSERT_EQ(pages.size(), c.pages) << c.tubes;
        if (c.pages == 1)
            continue;
        const int rows_top = 2 * M + 4 * R;
        EXPECT_EQ(row(pages[0], rows_top + 47 * R).value(0), "48");
        EXPECT_EQ(block_names(pages[1]), QStringList({"LONG  (continue)"}));
        EXPECT_EQ(row(pages[1], rows_top).value(0), "49");
        EXPECT_TRUE(find_text(pages[1], "Protocol №12  5Mar2025"));  // each page has its header
        // Each part has its footnote, and each page its number.
        for (size_t p = 0; p < 2; ++p) {
            EXPECT_TRUE(find_text(pages[p], "*Normalization values"));
            const Report_Text number = texts(pages[p]).back();
            EXPECT_EQ(number.text, QString::number(p + 1));
            EXPECT_EQ(number.at, QPoint(1000, 3000 - M));
        }
    }

    input.language = 0;
    EXPECT_EQ(block_names(layout()[1]), QStringList({"LONG  (продолжение)"}));
}

TEST_F(PrintReport, TestsFollowTheSelectorAndStartANewPageWhenTheRestIsTooShort)
{
    input.test_names.clear();
    add_test(0, "T0", 40);
    add_test(1, "T1", 5);
    add_test(2, "T2", 2);
    const auto pages = layout();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(block_names(pages[0]), QStringList({"T0"}));
    EXPECT_EQ(block_names(pages[1]), QStringList({"T1", "T2"}));
    EXPECT_EQ(find_text(pages[1], "T1")->at.y(), 2 * M);
    // T2 follows T1's note (after its five rows) and one margin.
    EXPECT_EQ(find_text(pages[1], "T2")->at.y(), 2 * M + (5 + 5) * R + M);
}

TEST_F(PrintReport, EmptyProtocolAndTestWithoutTubes)
{
    input.test_names.clear();
    auto pages = layout();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].items.empty());

    add_test(0, "NONE", 0);
    pages = layout();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(find_text(pages[0], "NONE"));
    EXPECT_TRUE(find_text(pages[0], "Note:  batch 7"));
    for (const Report_Line& limit : vertical_lines(pages[0], 2))
        EXPECT_EQ(limit.from.y(), limit.to.y());

    EXPECT_TRUE(layout_report(input, {2000, 99}, fake_size).at(0).items.empty());  // no room for a row
}

TEST(PrintReportScale, BasisAndStep)
{
    struct Case {
        int code;
        float fam, hex, lim1;
        float basis;
        double step;
    };
    const Case cases[] = {
        {0xA4, 50, 0, 40, 55, 10},
        {0xA4, 50, 0, 60, 66, 10},
        {0xA4, 200, 0, 100, 220, 100},
        {0xA4, 5, 0, 8, 8.8f, 1},
        {0xA4, 5, 9, 0, 9.9f, 1},   // Hex above Fam
        {0xA6, 0, 0.5f, 0, 1.1f, 1}, // Fam not used: Hex only raises 1
        {0xAA, 50, 50, 0, 1.1f, 1},  // no channel in use
        {0xAA, 50, 50, 2, 2.2f, 1},
        {0xA4, 0, 0, 0, 1.1f, 1},    // a zero basis falls back to no channel in use
        {0xA4, INFINITY, 0, 0, 1.1f, 1},
        {0xA4, NAN, 0, 0, 1.1f, 1},
        {0xA4, 1234567, 0, 0, 1358023.7f, 100},
    };
    for (const Case& c : cases) {
        Protocol prot;
        prot.Test_Code[0] = c.code;
        prot.Test_Max_Fam[0] = c.fam;
        prot.Test_Max_Hex[0] = c.hex;
        prot.Test_Lim[0][1] = c.lim1;
        const float basis = report_scale_basis(prot, 0);
        EXPECT_FLOAT_EQ(basis, c.basis) << c.fam;
        EXPECT_EQ(report_scale_step(std::floor(double(basis))), c.step) << c.fam;
    }
    const std::pair<double, double> steps[] = {{0, 1},    {0.5, 1},  {1, 1},      {10, 1},     {10.5, 10}, {11, 10},
                                               {100, 10}, {101, 100}, {1000, 100}, {1500, 100}, {1e6, 100}};
    for (auto [top, step] : steps)
        EXPECT_EQ(report_scale_step(top), step) << top;
}

// The printed scale under the bars, from its labels.
std::vector<double> scale_labels(const Report_Page& page)
{
    std::vector<double> values;
    for (const Report_Text& t : texts(page))
        if (t.font.size == 7)
            values.push_back(t.text.toDouble());
    return values;
}

TEST_F(PrintReport, ScaleTicksEveryStepUpToTheBasis)
{
    prot.Test_Max_Hex[0] = 0;
    prot.Test_Lim[0][1] = 0;
    const struct {
        float max;
        double last, step;
    } cases[] = {{40, 44, 10}, {1500, 1650, 100}, {9, 9, 1}};
    for (const auto& c : cases) {
        prot.Test_Max_Fam[0] = c.max;
        const auto labels = scale_labels(layout()[0]);
        ASSERT_FALSE(labels.empty()) << c.max;
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i], double(i) * c.step) << c.max;
        EXPECT_GT(labels.back() + c.step, c.last) << c.max;
        EXPECT_LE(labels.back(), c.last) << c.max;
    }
}

TEST_F(PrintReport, HugeMaximumPrintsAScaleOfDistinctTicks)
{
    for (float max : {1e6f, 1e30f, 3e38f}) {
        prot.Test_Max_Fam[0] = max;
        const auto labels = scale_labels(layout()[0]);
        ASSERT_GE(labels.size(), 2u) << max;
        EXPECT_LE(labels.size(), size_t(B + 1)) << max;  // not more ticks than pixels
        EXPECT_GE((labels[1] - labels[0]) * B / (max * 1.1), 1.0) << max;
        EXPECT_LE(labels.back(), std::floor(double(max * 1.1f))) << max;
    }
    const auto no_bar_area = scale_labels(layout_report(input, {3, 3000}, fake_size).at(0));
    EXPECT_LE(no_bar_area.size(), 2u);
}

TEST(PrintReportTitle, FromTheResultFileOrTheProtocolNumber)
{
    const QDateTime when(QDate(2025, 3, 5), QTime(9, 5));
    const QLocale english(QLocale::English);
    EXPECT_EQ(report_title("", " 12 ", when, 1, english), "Protocol №12  5Mar2025");
    EXPECT_EQ(report_title("", "12", when, 0, english), "Протокол №12  5Mar2025");
    EXPECT_EQ(report_title("Batch_7.zun__ 5 марта 2025,  9:05:02", "99", when, 1, english), "Batch_7");
    EXPECT_EQ(report_title("BATCH.ZUN__ 5 марта 2025", "99", when, 1, english), "BATCH");
    EXPECT_EQ(report_title("p.zun.zun__x", "99", when, 1, english), "p");
    EXPECT_EQ(report_title("notes.txt__ 5 марта 2025", "99", when, 1, english), "notes.txt");
}
