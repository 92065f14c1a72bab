#include "results/get_line.h"

QStringView trim_blanks(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (end > begin && text[end - 1] <= u' ')
        --end;
    return text.sliced(begin, end - begin);
}

// A line ends at a CR, and the character after the CR (the LF) goes with
// it. Without a CR the line is empty and one character is dropped.
QStringView Line_Reader::next_view()
{
    const qsizetype cr = exhausted() ? -1 : text_.indexOf(u'\r', pos_);
    if (cr < 0) {
        pos_ = text_.size();  // no later line can have a CR either
        return {};
    }
    const QStringView line = text_.sliced(pos_, cr - pos_);
    pos_ = qMin(cr + 2, text_.size());
    return trim_blanks(line);
}

QString Get_Line(QStringView text, int n)
{
    Line_Reader lines(text);
    for (int i = 0; i < n; ++i) {
        if (lines.exhausted())
            return {};
        lines.next();
    }
    return n < 0 ? QString() : lines.next();
}
