/*
 * Parses the command-line options of the simulated instrument bench into Bench_Options. Parsing
 * starts from the scenario that bench_scenario() returns and changes it, the port file path and
 * the verbose and help flags option by option. An unknown option or a missing value throws
 * invalid_argument. The empty carousel's dark values are set last, from the final profile and the
 * dirty flag, so they do not depend on the order of the options.
 */
#include "tests/sim/bench_options.h"

#include "tests/sim/bench_scenario.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace sim {

const char* const Bench_Options_Help =
    "  --profile \"ZUNA V4.4\"      the instrument model (\"ZUNA V3.0\" .. \"ZUNA V4.4\"); V4.4 by default\n"
    "  --port-file PATH           write the path of the serial port to PATH\n"
    "  --readings FAM,HEX,ROX,CY5 every tube reads these values; by default the tubes read a\n"
    "                             fixed mix of positive, negative and doubtful samples, and\n"
    "                             background tubes at positions 11 and 12 of every load\n"
    "  --key-at N                 the N-th poll of each wait finds the key pressed, once (0: never);\n"
    "                             by default the key is pressed once per wait, a second after it began\n"
    "  --cover-open               the cover is open whenever it is checked; by default it is\n"
    "                             closed, but for taking the tubes out after each load\n"
    "  --dirty                    an instrument that needs cleaning: with no tubes in, it reads\n"
    "                             far above its dark values; by default it reads them exactly\n"
    "  --bad-link                 the link check reports a bad USB link\n"
    "  --self-test N              the first N commands find the instrument in its self-test\n"
    "  --verbose                  every command and reply on standard error\n";

namespace {

// Parses up to as many comma-separated integers as Tube_Readings holds: missing entries stay zero,
// extra ones are ignored, and an item that is empty or has trailing characters throws. E.g. "5,7"
// gives 5, 7 and zeros for the rest.
Tube_Readings read_readings(const std::string& text)
{
    Tube_Readings readings{};
    std::istringstream in(text);
    std::string item;
    for (size_t k = 0; k < readings.size() && std::getline(in, item, ','); ++k) {
        char* end = nullptr;
        readings[k] = std::strtoll(item.c_str(), &end, 10);
        if (end == item.c_str() || *end)
            throw std::invalid_argument("--readings takes whole numbers separated by commas: " + text);
    }
    return readings;
}

} // namespace

Bench_Options read_bench_options(const std::vector<std::string>& args)
{
    Bench_Options options;
    options.scenario = bench_scenario();
    // Kept until after the loop, because the dark values depend on the profile, which a later
    // option may change.
    bool dirty = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the next argument as this option's value by advancing i, so the loop skips it;
        // throws when the option is the last argument.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(option + " needs a value");
            return args[++i];
        };
        if (option == "--profile")
            options.scenario.profile = profile(value());
        else if (option == "--port-file")
            options.port_file = value();
        else if (option == "--readings") {
            options.scenario.other_tubes = read_readings(value());
            // Clearing the repeating pattern makes every tube read the given values.
            options.scenario.repeating.clear();
        } else if (option == "--key-at") {
            // atoi gives 0 for text that is not a number, which the help text calls never; the
            // default timed press is cleared so that only the N-th poll counts.
            options.scenario.key_press_at = std::atoi(value().c_str());
            options.scenario.key_press_after = {};
        } else if (option == "--cover-open")
            options.scenario.cover_always_open = true;
        else if (option == "--dirty")
            dirty = true;
        else if (option == "--bad-link")
            options.scenario.link_status = 1;
        else if (option == "--self-test")
            options.scenario.self_test_commands = std::atoi(value().c_str());
        else if (option == "--verbose")
            options.verbose = true;
        else if (option == "--help")
            options.help = true;
        else
            throw std::invalid_argument("unknown option " + option);
    }
    // After every option: the model chosen decides the dark values.
    options.scenario.empty_carousel = empty_carousel(options.scenario.profile, dirty);
    return options;
}

} // namespace sim
