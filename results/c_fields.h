#pragma once
// A line read the way sscanf reads it with "%s", "%d" and "%f" conversions
// separated by blanks: each conversion skips the C blanks before it and takes
// the longest prefix that fits ("." is the decimal point whatever the
// locale); the first conversion that fails ends the scan, and neither it nor
// any later one changes its target.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>

class C_Fields {
public:
    explicit C_Fields(QString line) : line_(std::move(line)) {}

    bool word(QString& value);
    bool integer(int32_t& value);
    bool real(float& value);

private:
    // Skips the blanks before the next conversion; the rest of the line.
    QStringView next();
    void take(qsizetype length) { pos_ += length; }

    QString line_;
    qsizetype pos_ = 0;
    bool failed_ = false;
};
