/*
 * Builds command texts and takes replies apart for the instrument's serial protocol. Scanning uses
 * C_Scanner calls chained with &&, so each field is read only when the one before it was read.
 * Whatever a reply lacks keeps its initial or preset value. The model table ties an identity word
 * to its version, channel count, echo, parameters form and dark subtraction.
 */
#include "run/instrument_protocol.h"

#include "platform/text/c_scan.h"

QString command_text(const QString& word, const QStringList& arguments)
{
    QString text = word;
    for (const QString& argument : arguments)
        text += u' ' + argument;
    return text + u'\r';
}

bool holds_reply_end(QStringView received)
{
    return received.contains(Reply_End);
}

QString without_reply_end(QString received)
{
    const qsizetype at = received.indexOf(Reply_End);
    if (at >= 0)
        received.remove(at, Reply_End.size());
    return received;
}

bool not_understood(QStringView reply)
{
    return reply == u"?";
}

bool from_self_test(QStringView reply)
{
    return reply.contains(u"TEST");
}

bool echo_matches(QStringView command, QStringView reply)
{
    // An empty command has no letter to compare, so it counts as echoed.
    if (command.isEmpty())
        return true;
    const QChar letter = command[0];
    // The reply must equal the command exactly, minus only its CR: "T 1 12\r" needs the reply "T 1
    // 12", and any extra text after it fails.
    if (letter == u'P' || letter == u'T' || letter == u'W') {
        QString bare = command.toString();
        bare.remove(u'\r');
        return reply == bare;
    }
    // The comparison is case-sensitive, so "v" is checked by its own letter. Replies to letters
    // outside this set, such as S, pass whatever they hold.
    if (QStringView(u"ABCEFGKLMNUVXv").contains(letter))
        return !reply.isEmpty() && reply[0] == letter;
    return true;
}

QString without_echo(const QString& reply, QChar letter)
{
    return reply.startsWith(letter) ? reply.mid(1) : reply;
}

const std::array<Instrument_Model, 8>& instrument_models()
{
    using enum Parameters_Form;
    static const std::array<Instrument_Model, 8> models = {{
        {"ZUNA V3.0", "", 0, 2, false, None, false},
        {"ZUNA V3.1", "", 1, 2, false, None, false},
        {"ZUNA V4.0", "", 1, 2, false, None, false},
        {"ZUNA V3.2", "3.2", 1, 2, false, None, false},
        {"ZUNA V3.3", "3.3", 1, 2, false, Short, true},
        {"ZUNA V3.5", "3.5", 1, 2, false, Short, false},
        {"ZUNA V3.4", "3.4", 1, 2, true, Long, true},
        {"ZUNA V4.4", "4.4", 1, 4, true, Long, true},
    }};
    return models;
}

std::optional<Instrument_Model> model_in_reply(QStringView reply)
{
    // Matching is by substring, so a reply carrying an echo or a serial around the identity word
    // still matches, and the first table entry found wins.
    for (const Instrument_Model& model : instrument_models())
        if (reply.contains(model.identity))
            return model;
    return std::nullopt;
}

QString instrument_name_in_reply(const QString& reply)
{
    C_Scanner words(without_echo(reply, u'V'));
    QString model, version;
    words.word(model) && words.word(version);
    const QString name = model + u' ' + version;
    return name.contains(u"ZUNA") ? name : QString();
}

QString serial_in_parameters_reply(const QString& reply)
{
    QString serial;
    scan_word(without_echo(reply, u'v'), serial);
    return serial.contains(u"SN") ? serial : QString();
}

QString serial_in_identity_reply(const QString& reply)
{
    C_Scanner words(without_echo(reply, u'V'));
    QString name, version, serial;
    return words.word(name) && words.word(version) && words.word(serial) ? serial : QString();
}

QString clamp_percent(const QString& percent)
{
    int64_t value = 0;
    // Only a text that scans as a number above 97 is replaced: "120" gives "97". "50", "-5" or a
    // text with no number go to the instrument as written.
    return scan_long(percent, value) && value > 97 ? QStringLiteral("97") : percent;
}

void read_parameters(QStringView reply, Parameters_Form form, Device_Parameters& into)
{
    if (form == Parameters_Form::None)
        return;
    const QString text = form == Parameters_Form::Long ? without_echo(reply.toString(), u'v') : reply.toString();
    C_Scanner reader(text);
    if (form == Parameters_Form::Short) {
        // The short form presets p0, p1, d0 and d1, so values from an earlier reply do not survive
        // a short one. p2 to p5 and d2, d3 are left as they were.
        into.parameters[0] = into.parameters[1] = 3000;
        into.dark[0] = into.dark[1] = 0;
        reader.word(into.serial) && reader.integer(into.parameters[0]) && reader.integer(into.parameters[1])
            && reader.integer(into.dark[0]) && reader.integer(into.dark[1]);
        return;
    }
    // The long form presets nothing: scanning stops at the first field that does not read, and
    // that field and all after it keep their earlier values.
    if (!reader.word(into.serial))
        return;
    for (int64_t& p : into.parameters)
        if (!reader.integer(p))
            return;
    for (int64_t& d : into.dark)
        if (!reader.integer(d))
            return;
}

std::array<int64_t, 8> read_measurement(QStringView reply)
{
    std::array<int64_t, 8> values{};
    // The "M" is dropped only when the reply begins with it, so a non-echoing reply is read from
    // its first number.
    const QString numbers = without_echo(reply.toString(), u'M');
    C_Scanner reader(numbers);
    // Reading stops at the first number that fails; it and all later ones stay 0.
    for (int64_t& v : values)
        if (!reader.integer(v))
            break;
    return values;
}

int64_t read_position_status(QStringView reply)
{
    int64_t status = 0;
    C_Scanner reader(reply.toString());
    // In "S steps status" the word and the step count are read past to reach the status. A reply
    // without the leading S is read as the status alone.
    if (reply.startsWith(u'S')) {
        QString word;
        int64_t steps = 0;
        reader.word(word) && reader.integer(steps) && reader.integer(status);
    } else {
        reader.integer(status);
    }
    return status;
}

int64_t read_link_status(QStringView reply)
{
    QString word;
    int64_t status = 0;
    C_Scanner reader(reply.toString());
    reader.word(word) && reader.integer(status);
    return status;
}

int64_t read_number(QStringView text, int64_t preset)
{
    // The temporary scanner writes into preset only when a number scans, so otherwise preset comes
    // back unchanged.
    C_Scanner(text.toString()).integer(preset);
    return preset;
}
