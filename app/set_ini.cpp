/*
 * Serialises the settings record to bytes and back. A Writer and a Reader share the template walk,
 * so the field order is written down only once. Each string goes out as an int32 length that
 * counts a trailing zero byte, then its Windows-1251 bytes, then the zero. Four-byte values are
 * stored little-endian. The Reader consumes the same layout, stops for good at the first
 * incomplete field and counts what it read. read_set_ini lays that result over a start record and
 * gives nothing only when no field at all was read.
 */
#include "app/set_ini.h"

#include "platform/text/cp1251.h"

#include <QtEndian>

#include <cstring>

namespace {

class Writer {
public:
    void text(const QString& text)
    {
        const QByteArray bytes = to_cp1251(text);
        // The length includes the terminating zero, so "AB" goes out as 03 00 00 00, 'A', 'B', 00.
        value<int32_t>(int32_t(bytes.size() + 1));
        out_ += bytes;
        out_ += '\0';
    }

    template <typename T>
    void value(const T& v)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        // Only four-byte values are converted to little-endian; values of any other size are
        // appended as they lie in memory.
        if constexpr (sizeof(T) == 4) {
            uint32_t word;
            std::memcpy(&word, raw, 4);
            qToLittleEndian(word, raw);
        }
        out_.append(raw, sizeof(T));
    }

    QByteArray bytes() const { return out_; }

private:
    QByteArray out_;
};

// Reads fields while the file holds them; after the first incomplete field
// every read fails and leaves its target alone.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    void text(QString& target)
    {
        int32_t n = 0;
        // A negative length, or one longer than the bytes left, sets failed_ just as a short
        // length field does, so every later read fails too.
        if (!take(n) || n < 0 || n > in_.size() - pos_) {
            failed_ = true;
            return;
        }
        const QByteArrayView field(in_.constData() + pos_, n);
        pos_ += n;
        // The field is cut at its first zero byte, and a field without one is taken whole; a
        // length of 0 gives an empty string.
        const qsizetype zero = field.indexOf('\0');
        target = from_cp1251(zero < 0 ? field : field.first(zero));
        ++fields_read_;
    }

    template <typename T>
    void value(T& target)
    {
        // A failed take leaves target untouched and does not count, so the field keeps its value
        // from the start record.
        if (take(target))
            ++fields_read_;
    }

    int fields_read() const { return fields_read_; }

private:
    template <typename T>
    bool take(T& target)
    {
        // failed_ is sticky: once a field is short, later takes fail even if enough bytes remain
        // for them.
        if (failed_ || in_.size() - pos_ < qsizetype(sizeof(T))) {
            failed_ = true;
            return false;
        }
        char raw[sizeof(T)];
        std::memcpy(raw, in_.constData() + pos_, sizeof(T));
        if constexpr (sizeof(T) == 4) {
            const uint32_t word = qFromLittleEndian<uint32_t>(raw);
            std::memcpy(raw, &word, 4);
        }
        std::memcpy(&target, raw, sizeof(T));
        pos_ += qsizetype(sizeof(T));
        return true;
    }

    // Held by reference, so the byte array must outlive the Reader; read_set_ini uses it only
    // within the call.
    const QByteArray& in_;
    qsizetype pos_ = 0;
    bool failed_ = false;
    int fields_read_ = 0;
};

// One walk over the fields in file order, for the reader and the writer alike.
template <typename Io, typename Settings>
void walk(Io& io, Settings& s)
{
    io.text(s.Test);
    io.text(s.Operator);
    io.text(s.Dir);
    io.text(s.Lim);
    io.text(s.Channel_Types);
    io.text(s.Lim_Def);
    io.value(s.Num_Background);
    io.value(s.Num_Separate);
    io.value(s.Offset);
    io.value(s.Coef_fam);
    io.value(s.Coef_hex);
    io.value(s.Fon_fam);
    io.value(s.Fon_hex);
    io.value(s.Id_By_Number);
    // Each element of Result_Colors is its own field, so the file layout follows that container's
    // length.
    for (auto& color : s.Result_Colors)
        io.value(color);
    io.text(s.Font_Result);
    io.text(s.Font_Application);
    io.value(s.Offset_Fam);
    io.value(s.Offset_Hex);
    io.value(s.Err_fon);
    io.value(s.Enable_Multiplex);
    io.value(s.Disable_BK);
    io.value(s.Language);
}

} // namespace

QByteArray set_ini_bytes(const Global_Data& settings)
{
    Writer writer;
    walk(writer, settings);
    return writer.bytes();
}

std::optional<Global_Data> read_set_ini(const QByteArray& bytes, const Global_Data& start)
{
    // Fields the file does not reach keep the values from start.
    Global_Data read = start;
    Reader reader(bytes);
    walk(reader, read);
    // Only a file that fails on the very first string yields nothing. For example, three bytes, or
    // a first length of -1, give nullopt.
    if (reader.fields_read() == 0)
        return std::nullopt;
    return read;
}
