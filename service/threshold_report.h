#pragma once
// The threshold report "Threshold_<serial>.dat": the channels' sensitivity
// thresholds of one threshold check, as Windows-1251 text with CR LF.
#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>

struct Threshold_Report {
    QString serial;                // empty when the instrument gave none
    QDate date;
    QString cycle_seconds;         // the detection cycle's time
    std::array<QString, 4> values;  // Fam, Hex, Rox, Cy5; empty for a channel without value
};

// The report's text with "\n" line ends; the date as "d mmmm yyyy".
QString threshold_report_text(const Threshold_Report& report, const QLocale& locale = QLocale::system());
// The file's bytes: CR LF line ends, Windows-1251.
QByteArray threshold_report_bytes(const Threshold_Report& report, const QLocale& locale = QLocale::system());

// The instrument's serial number in an identity or parameter reply: its
// first word holding "SN_"; empty when none does.
QString serial_in_reply(QStringView reply);

// The name proposed for the report: "Threshold_" + serial + ".dat", with
// any character that would leave the folder made harmless.
QString threshold_report_name(const QString& serial);
