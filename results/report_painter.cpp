#include "results/report_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

QFont report_qfont(const Report_Font& font)
{
    QFont qfont;
    // Liberation Serif has the metrics of Times New Roman, for which the columns are sized.
    qfont.setFamilies({"Times New Roman Cyr", "Times New Roman", "Liberation Serif"});
    qfont.setStyleHint(QFont::Serif);
    qfont.setPointSize(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

namespace {

// A font's metrics, and the widths of the texts measured in it so far.
struct Measured_Font {
    Report_Font font;
    QFontMetrics metrics;
    QHash<QString, int> widths;
};

} // namespace

Text_Size device_text_size(QPaintDevice* device)
{
    // The report measures many texts, most of them often (values, words, blanks),
    // in a few fonts: each font's metrics are made once, each text measured once.
    auto fonts = std::make_shared<std::vector<Measured_Font>>();
    return [device, fonts](const QString& text, const Report_Font& font) {
        auto known = std::find_if(fonts->begin(), fonts->end(), [&](const auto& f) { return f.font == font; });
        if (known == fonts->end())
            known = fonts->insert(fonts->end(), {font, QFontMetrics(report_qfont(font), device), {}});
        auto width = known->widths.constFind(text);
        if (width == known->widths.cend())
            width = known->widths.insert(text, known->metrics.horizontalAdvance(text));
        return QSize(*width, known->metrics.height());
    };
}

namespace {

struct Item_Painter {
    QPainter& painter;

    void operator()(const Report_Text& t) const
    {
        painter.setFont(report_qfont(t.font));
        painter.drawText(QPointF(t.at.x(), t.at.y() + painter.fontMetrics().ascent()), t.text);
    }

    void operator()(const Report_Rect& r) const
    {
        painter.setPen(QPen(Qt::black, r.pen_width));
        painter.setBrush(r.brush);
        painter.drawRect(QRectF(QPointF(r.from), QPointF(r.to)).normalized());
    }

    void operator()(const Report_Line& l) const
    {
        painter.setPen(QPen(Qt::black, l.pen_width, l.style));
        painter.drawLine(l.from, l.to);
    }
};

} // namespace

void paint_report_page(QPainter& painter, const Report_Page& page)
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    for (const Report_Item& item : page.items)
        std::visit(Item_Painter{painter}, item);
    painter.restore();
}

bool print_report(QPrinter& printer, const Report_Input& input)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const auto pages = layout_report(input, {printer.width(), printer.height()}, device_text_size(&printer));
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0 && !printer.newPage()) {
            printer.abort();
            return false;
        }
        paint_report_page(painter, pages[p]);
    }
    return painter.end();
}
