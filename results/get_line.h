#pragma once
// Column texts of a protocol hold one line per tube, each ended by CR LF;
// every writer and the printed report take one tube's entry out of them.
#include <QString>
#include <QStringView>

// Line n (from 0) of a CR LF text without its leading and trailing blanks
// (every character up to the blank counts as one). A line with no CR after
// it, or any n past the end, gives the empty text.
QString Get_Line(QStringView text, int n);

// Get_Line for n = 0, 1, 2, ... in turn, without starting from the top of
// the text again for each line.
class Line_Reader {
public:
    explicit Line_Reader(QStringView text) : text_(text) {}
    QString next() { return next_view().toString(); }
    // The same line as a view into the text.
    QStringView next_view();
    // Every later line is empty.
    bool exhausted() const { return pos_ >= text_.size(); }

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// The text without leading and trailing characters up to the blank.
QStringView trim_blanks(QStringView text);
