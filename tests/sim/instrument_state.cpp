/*
 * Turns each command line into a reply plan. answer lets plan_for count the command, choose an
 * override, move key and cover state, and build the reply from data_for; only afterwards does
 * answer record the command's word. The load, the step within it, the key wait, cover polls and
 * positioner searches are counters kept in the object, so every reply depends on the whole order
 * of commands before it. A measurement maps a step and load onto tube rows, which readings_of
 * resolves through tubes, then repeating, then other_tubes.
 */
#include "tests/sim/instrument_state.h"

namespace sim {

namespace {

// Replies end with LF and then CR, in that order.
const std::string End = "\n\r";

std::string word_of(const std::string& command)
{
    // The word is everything before the first blank, and the whole command when there is none: "S
    // 10" gives "S" and "K" gives "K".
    return command.substr(0, command.find(' '));
}

} // namespace

Instrument_State::Instrument_State(Scenario scenario) : scenario_(std::move(scenario)) {}

const Override* Instrument_State::override_for(const std::string& word) const
{
    // n already includes the current command, because plan_for counts it first. The first matching
    // override in insertion order wins, so an every-occurrence override added earlier hides a
    // later one for a single occurrence.
    const auto seen = occurrences_.find(word);
    const int n = seen == occurrences_.end() ? 0 : seen->second;
    for (const Override& o : scenario_.overrides)
        if (o.command == word && (o.occurrence == 0 || o.occurrence == n))
            return &o;
    return nullptr;
}

Reply_Plan Instrument_State::answer(const std::string& command)
{
    // The word is stored only after planning, so a "T" can still see the command before it when
    // deciding whether it starts a new load.
    const Reply_Plan plan = plan_for(command);
    if (!command.empty())
        last_word_ = word_of(command);
    return plan;
}

Reply_Plan Instrument_State::plan_for(const std::string& command)
{
    Reply_Plan plan;
    // An empty command counts nothing and leaves all state as it was; its plan has no text.
    if (command.empty())
        return plan;
    const std::string word = word_of(command);
    ++commands_;
    ++occurrences_[word];
    const Override* o = override_for(word);
    // Cleared on every command, so a press is marked reported only by a "K" that itself found the
    // key down.
    key_down_ = false;
    // A "C" leaves the cover open so that repeated polls see it; the first command of any other
    // word closes it.
    if (cover_open_ && word != "C" && scenario_.cover_closed_after_unload)
        cover_open_ = false;

    plan.delay = scenario_.reply_delay;
    if (o && o->vanishes) {
        plan.vanish = true;
        return plan;
    }

    std::string reply;
    // Self-test replies still count the command and its occurrence, but data_for is skipped, so no
    // load, key or cover state moves.
    if (commands_ <= scenario_.self_test_commands) {
        reply = "TEST";
    } else if (word == "G") {
        reply = "G " + std::to_string(scenario_.link_status);
    } else if (const auto data = data_for(word)) {
        if (scenario_.profile.echo)
            reply = data->empty() ? command : command + ' ' + *data;
        else
            reply = *data;
    } else {
        reply = "?";
    }

    if (o) {
        if (o->reply_text)
            reply = *o->reply_text;
        if (o->echo_wrong)
            reply = reply.empty() ? "#" : (reply[0] == '#' ? '*' : '#') + reply.substr(1);
        plan.delay += o->delay_by;
        plan.pieces = o->pieces;
        plan.piece_gap = o->piece_gap;
        if (o->no_reply)
            return plan;
    }
    // A changed "K" reply leaves the press unreported, so the next "K" still finds the key down.
    const bool reply_changed = o && (o->reply_text || o->echo_wrong);
    if (word == "K" && key_down_ && !reply_changed)
        key_reported_ = true;
    plan.text = reply;
    // Bytes after the end marker, such as "X\n\rjunk", are sent with the reply.
    plan.bytes = reply + End + (o ? o->after_end : std::string());
    return plan;
}

// The data of a reply ("" for a command that only signals); none for a
// command this instrument does not know.
std::optional<std::string> Instrument_State::data_for(const std::string& word)
{
    const Profile& p = scenario_.profile;
    if (word == "V")
        return p.identity + ' ' + p.serial + " 1";
    if (word == "v") {
        if (p.parameters == Parameters_Form::None)
            return std::nullopt;
        std::string data = p.serial;
        // The long form sends the serial, six device parameters and four dark values. The short
        // form sends two of each, for example "SN00001 3000 3000 0 0".
        const int parameters = p.parameters == Parameters_Form::Long ? 6 : 2;
        const int darks = p.parameters == Parameters_Form::Long ? 4 : 2;
        for (int i = 0; i < parameters; ++i)
            data += ' ' + std::to_string(p.device_parameters[i]);
        for (int i = 0; i < darks; ++i)
            data += ' ' + std::to_string(p.dark[i]);
        return data;
    }
    if (word == "T") {
        // A "T" that does not follow "V", "v" or "P" measures the previous load again, so load_
        // steps back, but never below 0. Every "T" restarts the step count and puts the tubes back
        // in.
        const bool load_start = last_word_ == "V" || last_word_ == "v" || last_word_ == "P";
        if (!load_start && load_ > 0)
            --load_;
        step_ = 0;
        begin_key_wait();
        after_e_ = false;
        cover_open_ = false;
        tubes_in_ = true;
        return "";
    }
    if (word == "N" || word == "L" || word == "U") {
        begin_key_wait();
        return "";
    }
    if (word == "K") {
        key_down_ = key_found_pressed();
        return key_down_ ? "1" : "0";
    }
    if (word == "E") {
        after_e_ = true;
        cover_polls_ = 0;
        tubes_in_ = false;
        return "";
    }
    if (word == "C") {
        if (scenario_.cover_always_open)
            return "1";
        // Only "C" polls after an "E" count. With cover_open_at 2, the second of them opens the
        // cover, and it stays open until a "T".
        if (after_e_ && scenario_.cover_open_at > 0 && ++cover_polls_ == scenario_.cover_open_at)
            cover_open_ = true;
        return cover_open_ ? "1" : "0";
    }
    if (word == "B")
        return ++reference_searches_ > scenario_.positioner_missing ? "1" : "0";
    if (word == "S")
        return "1";
    if (word == "M")
        return measurement();
    static const char* const signals[] = {"X", "P", "W", "F", "A", "G1", "G2", "Y"};
    for (const char* s : signals)
        if (word == s)
            return "";
    return std::nullopt;
}

void Instrument_State::begin_key_wait()
{
    key_polls_ = 0;
    key_down_ = false;
    key_reported_ = false;
    key_wait_began_ = std::chrono::steady_clock::now();
}

// The key stays down from its press until a reply has reported it.
bool Instrument_State::key_found_pressed()
{
    if (key_reported_)
        return false;
    ++key_polls_;
    // A time-based press takes precedence, and then key_press_at is ignored.
    if (scenario_.key_press_after > Milliseconds(0))
        return std::chrono::steady_clock::now() - key_wait_began_ >= scenario_.key_press_after;
    return scenario_.key_press_at > 0 && key_polls_ >= scenario_.key_press_at;
}

const Tube_Readings& Instrument_State::readings_of(int row) const
{
    const auto tube = scenario_.tubes.find(row);
    if (tube != scenario_.tubes.end())
        return tube->second;
    const auto& repeating = scenario_.repeating;
    // Rows count from 1, so with five repeating entries row 7 reads repeating[1].
    return repeating.empty() ? scenario_.other_tubes : repeating[size_t(row - 1) % repeating.size()];
}

std::string Instrument_State::measurement()
{
    // With no tubes in and an empty carousel set, the reply gives dark readings and neither step_
    // nor load_ moves.
    const bool empty = !tubes_in_ && scenario_.empty_carousel;
    if (!empty)
        step_ = step_ % 12 + 1;
    const int channels = scenario_.profile.channels;
    const int spacing = channels == 4 ? 3 : 6;  // positions between the channels' optics
    std::string data;
    for (int k = 0; k < channels; ++k) {
        // Four channels at step 10 read Fam at position 10, Hex at (9+3)%12+1 = 1, Rox at 4 and
        // Cy5 at 7.
        const int position = (step_ - 1 + k * spacing) % 12 + 1;
        const Tube_Readings& read = empty ? *scenario_.empty_carousel : readings_of(12 * load_ + position);
        data += (k ? " " : "") + std::to_string(read[size_t(k)]) + " 0";
    }
    // The 12th step closes the load, so the next load's step 1 reads from row 12*load_+1.
    if (!empty && step_ == 12)
        ++load_;
    return data;
}

} // namespace sim
