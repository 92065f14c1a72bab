/*
 * Builds the threshold report's text, file bytes and file name, and picks a serial number out of a
 * reply. The bytes are the text with CR LF line ends, encoded as Windows-1251.
 */
#include "service/threshold_report.h"

#include "platform/text/c_scan.h"
#include "platform/text/cp1251.h"
#include "platform/text/date_time_format.h"

QString threshold_report_text(const Threshold_Report& report, const QLocale& locale)
{
    // Midnight completes the date-time that format_date_time takes; "mmmm" gives the locale's
    // month name.
    const QString date = format_date_time(u"d mmmm yyyy", QDateTime(report.date, QTime(0, 0)), locale);
    QString text = "\nОпределение порогов чувствительности по каналам флуоресценции:";
    text += "\n\n Прибор: " + report.serial;
    text += "\n Дата: " + date;
    text += "\n Время цикла детекции: " + report.cycle_seconds.trimmed() + " сек.";
    text += "\n\n";
    static const char* const names[] = {"Fam", "Hex", "Rox", "Cy5"};
    for (size_t k = 0; k < 4; ++k)
        text += QString("\n\t%1 = ").arg(names[k]) + report.values[k].trimmed();
    return text;
}

QByteArray threshold_report_bytes(const Threshold_Report& report, const QLocale& locale)
{
    QString text = threshold_report_text(report, locale);
    text.replace(u'\n', QStringLiteral("\r\n"));
    return to_cp1251(text);
}

QString serial_in_reply(QStringView reply)
{
    C_Scanner reader(reply.toString());
    for (QString word; reader.word(word);)
        if (word.contains(u"SN_"))
            return word;
    return {};
}

QString threshold_report_name(const QString& serial)
{
    QString safe = serial;
    for (QChar& c : safe)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    return "Threshold_" + safe + ".dat";
}
