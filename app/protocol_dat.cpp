/*
 * Reads the stored protocol-number entries, one per line, from cp1251 bytes. It writes back, each
 * ended by CR LF, those whose first word is a listed operator.
 */
#include "app/protocol_dat.h"

#include "platform/text/c_scan.h"
#include "platform/text/cp1251.h"

namespace {

constexpr qsizetype Max_Entry_Length = 79;

} // namespace

Protocol_Dat_Entries read_protocol_dat(const QByteArray& bytes)
{
    Protocol_Dat_Entries entries;
    qsizetype pos = 0;
    for (auto& entry : entries) {
        // Once the bytes are used up, the remaining entries stay empty.
        if (pos > bytes.size() || (pos == bytes.size() && pos != 0 && bytes[pos - 1] != '\n'))
            break;
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        // A line loses the CR before its LF and keeps at most its first 79 bytes, one character
        // each in cp1251.
        entry = from_cp1251(line.first(qMin(line.size(), Max_Entry_Length)));
        pos = end + 1;
    }
    return entries;
}

QByteArray protocol_dat_bytes(const Protocol_Dat_Entries& entries, const QStringList& operators)
{
    QByteArray out;
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            break;
        QString name;
        int32_t number = 0;
        scan_word_int(entry, name, number);
        // Names compare case-insensitively. Entries end at the first empty one and are written
        // back as they were read.
        if (operators.contains(name, Qt::CaseInsensitive))
            out += to_cp1251(entry) + "\r\n";
    }
    return out;
}
