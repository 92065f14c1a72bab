/*
 * Looks a profile up by its exact identity among the eight listed models. The model's echo,
 * channel count and parameter form are copied onto the default serial, device parameters and dark
 * values. Scenario::on appends an override for a word and occurrence and returns it, so setters
 * can be chained onto it.
 */
#include "tests/sim/scenario.h"

#include <stdexcept>

namespace sim {

Profile profile(const std::string& identity)
{
    using enum Parameters_Form;
    struct Model {
        const char* identity;
        bool echo;
        int channels;
        Parameters_Form parameters;
    };
    static const Model models[] = {
        {"ZUNA V3.0", false, 2, None},  {"ZUNA V3.1", false, 2, None}, {"ZUNA V3.2", false, 2, None},
        {"ZUNA V3.3", false, 2, Short}, {"ZUNA V3.4", true, 2, Long},   {"ZUNA V3.5", false, 2, Short},
        {"ZUNA V4.0", false, 2, None},  {"ZUNA V4.4", true, 4, Long},
    };
    for (const Model& m : models)
        if (identity == m.identity) {
            Profile p;
            p.identity = identity;
            p.echo = m.echo;
            p.channels = m.channels;
            p.parameters = m.parameters;
            return p;
        }
    throw std::invalid_argument("no instrument model \"" + identity + "\"");
}

Override& Scenario::on(std::string command, int occurrence)
{
    Override o;
    o.command = std::move(command);
    o.occurrence = occurrence;
    overrides.push_back(std::move(o));
    // The returned reference points into the vector, so a later on() may invalidate it; chain the
    // setters within the same statement.
    return overrides.back();
}

} // namespace sim
