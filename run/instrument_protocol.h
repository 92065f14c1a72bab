#pragma once
// The instrument's wire format. A command is a word (one letter, or "G1",
// "G2") and decimal arguments, each after one blank, ended by CR; a reply is
// the text up to LF CR. Instruments that echo begin every reply with the
// command's letter, or, for P, T and W, repeat the whole command. Everything
// that knows how a command or a reply looks lives here.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

inline const QString Reply_End = QStringLiteral("\n\r");

// "V\r", "S 10\r", "T 1 12\r".
QString command_text(const QString& word, const QStringList& arguments = {});

bool holds_reply_end(QStringView received);
// The reply: the end marker deleted at its first place; what came behind it
// stays.
QString without_reply_end(QString received);

// "?": the instrument did not understand the command.
bool not_understood(QStringView reply);
// The instrument is busy with its self-test.
bool from_self_test(QStringView reply);

// Whether an echoing instrument's reply echoes the command: P, T and W
// replies repeat the command without its CR; the replies of A, B, C, E, F,
// G, K, L, M, N, U, V, X and v begin with the command's letter; others (S
// among them) are not compared.
bool echo_matches(QStringView command, QStringView reply);
// The reply without a leading echo of `letter`.
QString without_echo(const QString& reply, QChar letter);

enum class Parameters_Form { None, Short, Long };

// What an identity word tells about the instrument.
struct Instrument_Model {
    QString identity;        // "ZUNA V4.4"
    QString version;         // "4.4"; empty for the models that set none
    int positioning_mode;    // 0: uniform steps from 16; 1: Step_Table from 0
    int channels;            // 2 (Fam, Hex) or 4 (also Rox, Cy5)
    bool echoes;
    Parameters_Form parameters;  // the form of the "v" reply
    bool subtracts_dark;     // the run subtracts the dark values
};

// The eight supported models.
const std::array<Instrument_Model, 8>& instrument_models();
// The model whose identity word the reply holds; nullopt for an instrument
// this program does not support.
std::optional<Instrument_Model> model_in_reply(QStringView reply);

// The instrument's name in a "V" reply: its first two words after the echo,
// joined by a blank ("ZUNA V4.4"); empty unless that holds "ZUNA".
QString instrument_name_in_reply(const QString& reply);
// The serial number in a "v" reply: its first word after the echo when that
// holds "SN"; empty otherwise.
QString serial_in_parameters_reply(const QString& reply);
// The serial number that the "V" reply of models 3.2 and 3.3 carries as its
// third word after the echo; empty when the reply has no third word.
QString serial_in_identity_reply(const QString& reply);

// Carousel steps after each of the 12 tubes, positioning mode 1.
inline constexpr std::array<int, 12> Step_Table = {17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16, 17};
// The positioning of the last identified instrument: 0 uniform steps from 16,
// 1 Step_Table from 0. Set by the user-interface thread, read by workers.
inline std::atomic<int> Positioning_Mode{1};

// A percentage for "W": above 97 it becomes "97", else it stays as written.
QString clamp_percent(const QString& percent);

// The reply of "v": serial text, six device parameters, four dark values
// (Fam, Hex, Rox, Cy5).
struct Device_Parameters {
    QString serial;
    std::array<int64_t, 6> parameters{3000, 3000, 3000, 3000, 3000, 3000};
    std::array<int64_t, 4> dark{};
};
// The short form "serial p0 p1 d0 d1" first resets p0, p1 to 3000 and d0, d1
// to 0; the long form "v serial p0..p5 d0..d3" drops the echo first. What
// the reply lacks keeps its value.
void read_parameters(QStringView reply, Parameters_Form form, Device_Parameters& into);

// The eight numbers of "M" (two per channel, Fam to Cy5); missing ones are 0.
std::array<int64_t, 8> read_measurement(QStringView reply);
// The status of "S": the third field when the reply begins with "S", else
// the first; 0 when there is none. 1 is a correct position.
int64_t read_position_status(QStringView reply);
// The number of "G" ("word number"); 0, a good link, when there is none.
int64_t read_link_status(QStringView reply);
// The first number of a text, or `preset` when it has none.
int64_t read_number(QStringView text, int64_t preset);
