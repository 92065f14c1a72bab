#pragma once
// The printed report as a model of pages: for every test of the protocol a
// titled table of its tubes with a bar chart of their channel values beside
// it, the limit lines, a value scale, the normalisation values and the note.
// Positions are device pixels of the printable page; tests read the model,
// the painter draws it.
#include "app/protocol.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <variant>
#include <vector>

struct Report_Font {
    int size = 8;  // points
    bool bold = false;
    bool italic = false;

    bool operator==(const Report_Font&) const = default;
};

// A text whose top left corner is `at`.
struct Report_Text {
    QPoint at;
    QString text;
    Report_Font font;

    bool operator==(const Report_Text&) const = default;
};

// A rectangle from corner to corner, framed by a black pen and filled.
struct Report_Rect {
    QPoint from;
    QPoint to;
    int pen_width;
    QColor brush;

    bool operator==(const Report_Rect&) const = default;
};

struct Report_Line {
    QPoint from;
    QPoint to;
    int pen_width;
    Qt::PenStyle style = Qt::SolidLine;

    bool operator==(const Report_Line&) const = default;
};

using Report_Item = std::variant<Report_Text, Report_Rect, Report_Line>;

struct Report_Page {
    std::vector<Report_Item> items;  // in drawing order

    bool operator==(const Report_Page&) const = default;
};

// What the report prints, as the main window shows it.
struct Report_Input {
    const Protocol* prot = nullptr;
    QStringList test_names;  // the test selector's items, in its order
    QString title;
    QString operator_name;
    QString protocol_info;          // the instrument's serial text
    std::array<bool, 4> norm_shown{};  // channel boxes ticked: their normalisation values print
    std::array<bool, 4> show_words{};  // channel cells show judgement words instead of values
    int language = 0;                  // 0 Russian, any other value English
};

// The page's proportions: column widths, table and bar area, margins, rows.
struct Report_Geometry {
    int W = 0, H = 0;
    std::array<int, 7> w{};  // Tube, Sample, Result, Fam, Hex, Rox, Cy5
    int T = 0;               // table width
    int B = 0;               // bar area width
    int L = 0;               // left edge of the table
    int M = 0;               // top margin and space before each block
    int G = 0;               // gap between table and bar area
    int XB = 0;              // left edge of the bar area
    int R = 0;               // row height
    int r6 = 0;              // bar thickness
    int r10 = 0;             // bar spacing unit
};
Report_Geometry report_geometry(QSize page);

// Size of a text in the device's pixels.
using Text_Size = std::function<QSize(const QString& text, const Report_Font& font)>;

// The pages of the report; one empty page for a protocol without tests, or
// for a page too small to hold a row (under 100 pixels high).
std::vector<Report_Page> layout_report(const Report_Input& input, QSize page, const Text_Size& measure);

// The title of each page: the result file's name when the protocol was saved
// or opened (`file_panel` holds the name, "__" and a date), else the protocol
// number with the date.
QString report_title(const QString& file_panel, const QString& protocol_number, const QDateTime& now,
                     int language, const QLocale& locale = QLocale::system());

// A channel cell of tube `tube` (from 1): judged by the result grid's rules,
// shown as a word or as the value with two decimals; empty for a channel the
// test does not use; a text that is no number stands as it is.
QString report_channel_text(const Protocol& prot, int test, int tube, int channel,
                            const std::array<QString, 4>& row_texts, bool show_words, int language);

// The value that spans the bar area: the largest maximum of the channels in
// use (1 with none), plus a tenth, at least the high limit plus a tenth.
float report_scale_basis(const Protocol& prot, int test);

// Distance between the scale's ticks for the basis rounded down: 100 above
// 100, 10 above 10, else 1.
double report_scale_step(double basis_floor);
