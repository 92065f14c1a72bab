/*
 * Checks the text rules of the instrument link: how commands are written, where a reply ends, and
 * how an identity reply selects a model. It also covers how percentages are clamped, when an echo
 * matches, and how parameters, measurements, status numbers, names and serial numbers are read
 * from replies.
 */
#include "run/instrument_protocol.h"

#include <gtest/gtest.h>

TEST(InstrumentProtocol, CommandsAreAWordAndArgumentsEndedByCr)
{
    // A command is its word, then each argument after a space, then CR.
    EXPECT_EQ(command_text("V"), "V\r");
    EXPECT_EQ(command_text("G1"), "G1\r");
    EXPECT_EQ(command_text("S", {"133"}), "S 133\r");
    EXPECT_EQ(command_text("T", {"1", "12"}), "T 1 12\r");
}

TEST(InstrumentProtocol, ReplyEndsAtTheFirstMarkerAndKeepsWhatFollows)
{
    // The end marker is LF then CR, and CR then LF does not end a reply; only the first marker is
    // removed, and what follows it stays.
    EXPECT_FALSE(holds_reply_end(u"ZUNA V4.4\n"));
    EXPECT_FALSE(holds_reply_end(u"ZUNA V4.4\r\n"));
    EXPECT_TRUE(holds_reply_end(u"ZUNA V4.4\n\r"));
    EXPECT_EQ(without_reply_end("K 1\n\rxyz"), "K 1xyz");
    EXPECT_EQ(without_reply_end("a\n\rb\n\r"), "ab\n\r");
    EXPECT_TRUE(not_understood(u"?"));
    // Only a reply that is exactly ? counts as not understood, while TEST anywhere in a reply
    // marks a self-test reply.
    EXPECT_FALSE(not_understood(u"? "));
    EXPECT_TRUE(from_self_test(u"xTESTx"));
}

TEST(InstrumentProtocol, IdentityWordsGiveVersionAndPositioningMode)
{
    struct Case {
        const char* reply;
        const char* version;
        int positioning_mode;
        int channels;
        bool echoes;
        Parameters_Form parameters;
        bool subtracts_dark;
    };
    using enum Parameters_Form;
    // Versions below 3.2 give no version text, only V3.0 uses positioning mode 0 and only V4.4 has
    // four channels. V3.3 and V3.5 use the short parameters form and V3.4 and V4.4 the long one,
    // and an echoed V in front is allowed.
    const Case cases[] = {
        {"ZUNA V3.0", "", 0, 2, false, None, false},
        {"ZUNA V3.1 SN1", "", 1, 2, false, None, false},
        {"ZUNA V4.0", "", 1, 2, false, None, false},
        {"ZUNA V3.2 SN0042", "3.2", 1, 2, false, None, false},
        {"ZUNA V3.3 SN0042 7", "3.3", 1, 2, false, Short, true},
        {"ZUNA V3.5", "3.5", 1, 2, false, Short, false},
        {"V ZUNA V3.4 SN1 1", "3.4", 1, 2, true, Long, true},
        {"VZUNA V4.4", "4.4", 1, 4, true, Long, true},
    };
    for (const Case& c : cases) {
        const auto model = model_in_reply(QString(c.reply));
        ASSERT_TRUE(model) << c.reply;
        EXPECT_EQ(model->version, c.version) << c.reply;
        EXPECT_EQ(model->positioning_mode, c.positioning_mode) << c.reply;
        EXPECT_EQ(model->channels, c.channels) << c.reply;
        EXPECT_EQ(model->echoes, c.echoes) << c.reply;
        EXPECT_EQ(model->parameters, c.parameters) << c.reply;
        EXPECT_EQ(model->subtracts_dark, c.subtracts_dark) << c.reply;
    }
    // The match is exact: an unknown version, lower case or a double space gives no model.
    for (const char* unsupported : {"ZUNA V5.0", "zuna v4.4", "ZUNA  V4.4", "", "?"})
        EXPECT_FALSE(model_in_reply(QString(unsupported))) << unsupported;
}

TEST(InstrumentProtocol, PercentagesAboveNinetySevenAreSentAsNinetySeven)
{
    // Anything above 97, even past the 32-bit range, becomes 97; negative and empty texts pass
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"98", "97"}, {"100", "97"}, {"9999999999", "97"}, {"97", "97"},
        {"96", "96"}, {"0", "0"},    {"-5", "-5"},         {"", ""},
    };
    for (const auto& [percent, sent] : cases)
        EXPECT_EQ(clamp_percent(percent), sent) << percent;
}

TEST(InstrumentProtocol, EchoIsTheLetterOrTheWholeCommandForPTW)
{
    // Most commands match when the reply starts with the same letter, case included. T, W and P
    // need the whole command, S matches any reply, and Y matches even an empty one.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"M\r", "M 1 0 2 0", true},  {"M\r", "#1 0", false},     {"M\r", "", false},
        {"v\r", "v SN1", true},      {"V\r", "v SN1", false},     {"G\r", "G 0", true},
        {"T 1 12\r", "T 1 12", true}, {"T 1 12\r", "T 1 1", false}, {"T 1 12\r", "T", false},
        {"W 8 97\r", "W 8 97", true}, {"P 123\r", "P 12", false},
        {"S 10\r", "anything", true}, {"Y\r", "", true},
    };
    for (const auto& [command, reply, matches] : cases)
        EXPECT_EQ(echo_matches(QString(command), QString(reply)), matches) << command << " / " << reply;
    EXPECT_EQ(without_echo("M 5 6", u'M'), " 5 6");
    EXPECT_EQ(without_echo("5 6", u'M'), "5 6");
}

TEST(InstrumentProtocol, ParameterRepliesInShortAndLongForm)
{
    Device_Parameters p;
    // Long form: a serial number of any length follows the echo, then six parameters and four dark
    // values.
    read_parameters(u"v SERIAL-NUMBER-LONGER-THAN-NINETEEN 1 2 3 4 5 6 7 8 9 10", Parameters_Form::Long, p);
    EXPECT_EQ(p.serial, "SERIAL-NUMBER-LONGER-THAN-NINETEEN");
    EXPECT_EQ(p.parameters, (std::array<int64_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(p.dark, (std::array<int64_t, 4>{7, 8, 9, 10}));

    // An echo without a space is dropped too, and only the two numbers given replace parameters.
    read_parameters(u"vSN2 11 12", Parameters_Form::Long, p);  // what is missing keeps its value
    EXPECT_EQ(p.serial, "SN2");
    EXPECT_EQ(p.parameters, (std::array<int64_t, 6>{11, 12, 3, 4, 5, 6}));
    EXPECT_EQ(p.dark, (std::array<int64_t, 4>{7, 8, 9, 10}));

    // The short form first resets the first two parameters to 3000 and the first two dark values
    // to 0, leaving the rest as they were.
    read_parameters(u"SN3", Parameters_Form::Short, p);  // the short form starts from 3000 and 0
    EXPECT_EQ(p.serial, "SN3");
    EXPECT_EQ(p.parameters, (std::array<int64_t, 6>{3000, 3000, 3, 4, 5, 6}));
    EXPECT_EQ(p.dark, (std::array<int64_t, 4>{0, 0, 9, 10}));

    read_parameters(u"SN4 2900 3100 21 22 99", Parameters_Form::Short, p);
    // Two parameters and two dark values are read; the fifth number, 99, is ignored.
    EXPECT_EQ(p.parameters, (std::array<int64_t, 6>{2900, 3100, 3, 4, 5, 6}));
    EXPECT_EQ(p.dark, (std::array<int64_t, 4>{21, 22, 9, 10}));

    read_parameters(u"SN5 1 2 3 4", Parameters_Form::None, p);
    // With no parameters form nothing is read, so the serial stays SN4.
    EXPECT_EQ(p.serial, "SN4");
}

TEST(InstrumentProtocol, ReplyNumbersAreReadIn64Bits)
{
    EXPECT_EQ(read_measurement(u"M 5000000000 -3 7 0 1 2 3 4"),
              (std::array<int64_t, 8>{5000000000, -3, 7, 0, 1, 2, 3, 4}));
    // Reading stops at the first word that is no number, and the rest stay 0.
    EXPECT_EQ(read_measurement(u"100 200 x 5"), (std::array<int64_t, 8>{100, 200}));
    EXPECT_EQ(read_measurement(u""), (std::array<int64_t, 8>{}));

    const std::pair<const char*, int64_t> positions[] = {
        {"S 10 1", 1}, {"S 10 0", 0}, {"S 10", 0}, {"S -5 1", 1}, {"1", 1}, {"", 0}, {"x", 0}};
    for (const auto& [reply, status] : positions)
        EXPECT_EQ(read_position_status(QString(reply)), status) << reply;

    // Link status keeps values past 32 bits, and a reply without a number, such as TEST, gives 0.
    const std::pair<const char*, int64_t> links[] = {
        {"G 0\n\r", 0}, {"G 1\n\r", 1}, {"G 4294967296", 4294967296}, {"G", 0}, {"", 0}, {"TEST\n\r", 0}};
    for (const auto& [reply, status] : links)
        EXPECT_EQ(read_link_status(QString(reply)), status) << reply;

    EXPECT_EQ(read_number(u" 0", -1), 0);
    // The second argument is what comes back when no number reads.
    EXPECT_EQ(read_number(u"open", -1), -1);
}

TEST(InstrumentProtocol, NameAndSerialNumberInIdentityReplies)
{
    // On a parameter reply the identity reader returns 3000 where the serial would stand, and a
    // bare ZUNA gives the name with a trailing space.
    const struct {
        QString reply;
        QString name, serial_in_parameters, serial_in_identity;
    } cases[] = {
        {"ZUNA V3.3 SN_12 1", "ZUNA V3.3", "", "SN_12"},
        {"V ZUNA V4.4 SN00001 1", "ZUNA V4.4", "", "SN00001"},  // echo dropped
        {"v SN00001 3000 3000", "", "SN00001", "3000"},
        {"ZUNA", "ZUNA ", "", ""},
        {"OTHER V1.0", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        EXPECT_EQ(instrument_name_in_reply(c.reply), c.name);
        EXPECT_EQ(serial_in_parameters_reply(c.reply), c.serial_in_parameters);
        EXPECT_EQ(serial_in_identity_reply(c.reply), c.serial_in_identity);
    }
}
