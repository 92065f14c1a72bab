#include "platform/text/decimal_separator.h"
#include "service/console_chart.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

namespace {

// Every text the chart shows: its axes' labels and the values above its bars.
QStringList shown_texts(Console_Chart& chart)
{
    chart.grab();  // lays the chart out
    QStringList texts;
    for (const QGraphicsItem* item : chart.scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item); text && text->isVisible())
            if (!text->toPlainText().isEmpty())
                texts << text->toPlainText();
    return texts;
}

}  // namespace

// The chart writes its numbers as the console's fields and the grid do.
TEST(ConsoleChart, NumbersTakeTheProgramsSeparator)
{
    Bar_Table readings{};
    readings[0][1] = 0.5;
    readings[1][2] = 2.75;
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        override_decimal_separator(separator);
        const QChar other = separator == u',' ? u'.' : u',';
        Console_Chart chart;
        chart.resize(500, 300);
        const QStringList empty = shown_texts(chart);  // a value axis from 0 to 1
        EXPECT_TRUE(empty.contains(QString("0") + separator + "2")) << empty.join(' ').toStdString();
        chart.Set_Bars(readings);
        const QStringList texts = shown_texts(chart);
        EXPECT_TRUE(texts.contains(QString("2") + separator + "75")) << texts.join(' ').toStdString();
        for (const QString& text : empty + texts)
            EXPECT_FALSE(text.contains(other)) << text.toStdString();
    }
    override_decimal_separator(std::nullopt);
}
