/*
 * Parses a line-based scenario text into a Scenario. parseScenario splits the text into lines and
 * hands each to Parser::line, which tokenises it and dispatches on its first word to a leg, a
 * repeat block or a settings line. Legs collect in a stack of repeat frames whose bottom frame
 * holds the session's own legs; a closed block is copied its count of times into the frame below.
 * Quality options given before any leg change the session's base quality, and later ones become
 * defaults merged into each following leg. After the last line, finish closes the stack, and the
 * scenario is validated and trial-planned so errors that depend on earlier legs surface too.
 */
#include "sessiongen/ScenarioParser.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <type_traits>
#include <vector>

#include "sessiongen/CivilTime.h"
#include "sessiongen/GenMessages.h"
#include "sessiongen/TextFormat.h"
#include "sessiongen/Trajectory.h"

namespace velarun::sessiongen {
namespace {

// kMaxLegs bounds the legs after every repeat is expanded; kMaxRepeat bounds a single repeat
// count.
constexpr std::size_t kMaxLegs = 5000000;
constexpr long kMaxRepeat = 1000000;

// Cuts the line at its first '#', then splits it on spaces, tabs and carriage returns; "run speed
// 5 # go" gives run, speed and 5. The views point into the caller's line and live only as long as
// it does.
std::vector<std::string_view> tokensOf(std::string_view line) {
    const std::size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Runs of separators produce no empty tokens, so trailing whitespace adds nothing.
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A whole token as a number; "nan" and "inf" are not numbers here.
template <typename Number>
bool readNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    // std::from_chars takes no leading '+' and no surrounding whitespace.
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if constexpr (std::is_floating_point_v<Number>) {
        // For floating types from_chars accepts "inf" and "nan"; those are refused here.
        if (!std::isfinite(value)) return false;
    }
    // stop == end requires the whole token to be consumed, so "5m" fails.
    return problem == std::errc() && stop == end;
}

// Accepts YYYY-MM-DDThh:mm:ss with an optional ".mmm" and an optional trailing Z or z, always read
// as UTC milliseconds.
bool readStart(std::string_view text, std::int64_t& timeMs) {
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) text.remove_suffix(1);
    const std::string copy(text);
    CivilTime t;
    int consumed = 0;
    // %n stores how many characters the six fields took, so whatever follows the seconds can be
    // examined.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &consumed) != 6) {
        return false;
    }
    std::string_view rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty()) {
        // Only exactly three fraction digits are accepted: ".250" gives 250 ms, while ".25" or
        // ".2500" fail.
        if (rest.size() != 4 || rest[0] != '.' || !readNumber(rest.substr(1), t.millisecond)) return false;
    }
    if (t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 ||
        t.minute > 59 || t.second > 59 || t.millisecond < 0) {
        return false;
    }
    timeMs = t.toMs();
    return CivilTime::fromMs(timeMs).day == t.day;  // refuses 31 April and the like
}

}  // namespace

// Names are comma-separated and rmc is required; repeated names are allowed, while an unknown or
// empty name (as in "rmc,,gga") fails. sentences is changed only on success.
bool parseSentenceList(std::string_view text, SentenceSet& sentences) {
    SentenceSet chosen{false, false, false};
    bool hasRmc = false;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        if (name == "rmc") hasRmc = true;
        else if (name == "gga") chosen.gga = true;
        else if (name == "gsa") chosen.gsa = true;
        else if (name == "gsv") chosen.gsv = true;
        else return false;
        // After the last name the text becomes empty and the loop ends, so a trailing comma adds
        // nothing.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    if (!hasRmc) return false;
    sentences = chosen;
    return true;
}

namespace {

// The legs read between "repeat" and "end", with the number of times they are to be copied.
struct RepeatFrame {
    long count = 0;
    std::vector<Leg> legs;
};

class Parser {
public:
    // The bottom frame, count 1, holds the top-level legs; endRepeat never pops it.
    explicit Parser(Scenario& scenario) : scenario_(scenario) { frames_.push_back({1, {}}); }

    // Per-line state is reset first; clearing seen_ makes the repeated-word check apply within one
    // line only.
    bool line(std::string_view text, int number) {
        lineNumber_ = number;
        tokens_ = tokensOf(text);
        next_ = 0;
        seen_.clear();
        if (tokens_.empty()) return true;
        const std::string_view word = tokens_[0];
        if (word == "repeat") return repeat();
        if (word == "end") return endRepeat();
        if (word == "run") return leg(LegKind::Run, "run");
        if (word == "turn") return leg(LegKind::Turn, "turn");
        if (word == "pause") return leg(LegKind::Pause, "pause");
        if (word == "gap") return leg(LegKind::Gap, "gap");
        if (word == "spike") return leg(LegKind::Spike, "spike");
        return settings();
    }

    bool finish() {
        // More than one frame left means a repeat was never closed.
        if (frames_.size() != 1) return fail(messages::kUnclosedRepeat);
        scenario_.legs = std::move(frames_.back().legs);
        return true;
    }

    const std::string& problem() const { return problem_; }

private:
    bool fail(std::string message) {
        problem_ = std::move(message);
        return false;
    }

    bool hasMore() const { return next_ < tokens_.size(); }

    // The next word of the line, refused when it was given before on the same line.
    bool key(std::string_view& word) {
        // Callers check hasMore before calling, so next_ is always in range here.
        word = tokens_[next_++];
        // insert fails on a word already seen, so "run speed 5 speed 6" is refused.
        if (!seen_.insert(std::string(word)).second) return fail(textf(messages::kRepeatedWord, std::string(word).c_str()));
        return true;
    }

    // Takes the token after a key; a key at the end of the line has no value and is refused.
    bool value(std::string_view word, std::string_view& text) {
        if (next_ >= tokens_.size()) return fail(textf(messages::kMissingValue, std::string(word).c_str()));
        text = tokens_[next_++];
        return true;
    }

    template <typename Number>
    bool number(std::string_view word, Number& result) {
        std::string_view text;
        if (!value(word, text)) return false;
        if (!readNumber(text, result)) {
            return fail(textf(messages::kBadNumber, std::string(text).c_str(), std::string(word).c_str()));
        }
        return true;
    }

    template <typename Number>
    bool number(std::string_view word, std::optional<Number>& result) {
        Number n{};
        if (!number(word, n)) return false;
        result = n;
        return true;
    }

    // A quality option at the current position; `known` tells whether the word was one.
    bool quality(std::string_view word, QualityChanges& changes, bool& known) {
        known = true;
        if (word == "noise") return number(word, changes.positionNoiseM);
        if (word == "noisetime") return number(word, changes.noiseTimeS);
        if (word == "speednoise") return number(word, changes.speedNoiseMs);
        if (word == "sdop") return number(word, changes.sdopMs);
        if (word == "hdop") return number(word, changes.hdop);
        if (word == "sats") return number(word, changes.satsUsed);
        if (word == "view") return number(word, changes.satsInView);
        if (word == "status") {
            std::string_view text;
            if (!value(word, text)) return false;
            if (text != "valid" && text != "void") return fail(messages::kBadStatus);
            changes.valid = text == "valid";
            return true;
        }
        // Not an error: known false lets the caller try its next word table.
        known = false;
        return true;
    }

    // Values go straight into scenario_; a setting given on two lines takes the later value.
    bool setting(std::string_view word, bool& known) {
        known = true;
        std::string_view text;
        // On a bad timestamp the || runs fail, which records the message and yields false.
        if (word == "start") return value(word, text) && (readStart(text, scenario_.startTimeMs) || fail(messages::kBadStart));
        // origin takes two values, latitude first, then longitude.
        if (word == "origin") return number(word, scenario_.originLatitudeDeg) && number(word, scenario_.originLongitudeDeg);
        if (word == "altitude") return number(word, scenario_.altitudeM);
        if (word == "period") return number(word, scenario_.periodMs);
        if (word == "rate") {
            double hertz = 0.0;
            if (!number(word, hertz)) return false;
            // rate 10 gives a period of 100 ms; a rate of 0 or below gives period 0, which
            // validate refuses later.
            scenario_.periodMs = hertz > 0.0 ? 1000.0 / hertz : 0.0;
            return true;
        }
        if (word == "jitter") return number(word, scenario_.jitterMs);
        // seed is unsigned, so from_chars refuses a negative value.
        if (word == "seed") return number(word, scenario_.seed);
        if (word == "duration") return number(word, scenario_.durationS);
        if (word == "sentences") {
            return value(word, text) && (parseSentenceList(text, scenario_.sentences) || fail(messages::kBadSentences));
        }
        known = false;
        return true;
    }

    // Each word is tried as a session setting first, then as a quality option; the two tables
    // share no word.
    bool settings() {
        QualityChanges changes;
        while (hasMore()) {
            std::string_view word;
            if (!key(word)) return false;
            bool known = false;
            if (!setting(word, known)) return false;
            if (!known && !quality(word, changes, known)) return false;
            if (!known) return fail(textf(messages::kUnknownWord, std::string(word).c_str()));
        }
        // Options before the first leg are the session's own; later ones change the legs after them.
        if (legCount() == 0 && frames_.size() == 1) {
            // Checking the frame count too keeps options inside a repeat opened before the first
            // leg out of the base quality.
            scenario_.quality = changes.appliedTo(scenario_.quality);
        } else {
            // defaults_ persists across lines, and merging means a later option overrides only
            // what it names.
            defaults_ = defaults_.mergedWith(changes);
        }
        return true;
    }

    bool legWord(Leg& leg, std::string_view word, bool& known) {
        known = true;
        const LegKind kind = leg.kind;
        // moves selects the kinds that accept an end speed through "to".
        const bool moves = kind == LegKind::Run || kind == LegKind::Turn || kind == LegKind::Gap;
        if (word == "speed") {
            // On a spike, "speed" sets the speed written with the displaced fix, not a travel
            // speed.
            return kind == LegKind::Spike ? number(word, leg.spikeSpeedMs) : number(word, leg.speedMs);
        }
        if (word == "to" && moves) return number(word, leg.endSpeedMs);
        if (word == "heading" && (kind == LegKind::Run || kind == LegKind::Gap)) return number(word, leg.headingDeg);
        if (word == "for" && kind != LegKind::Turn && kind != LegKind::Spike) return number(word, leg.durationS);
        if (word == "distance" && kind == LegKind::Run) return number(word, leg.distanceM);
        if (word == "radius" && kind == LegKind::Turn) return number(word, leg.radiusM);
        if (word == "angle" && kind == LegKind::Turn) return number(word, leg.angleDeg);
        if (word == "offset" && kind == LegKind::Spike) return number(word, leg.spikeOffsetM);
        if (word == "bearing" && kind == LegKind::Spike) return number(word, leg.spikeBearingDeg);
        known = false;
        return true;
    }

    bool leg(LegKind kind, const char* name) {
        Leg leg;
        leg.kind = kind;
        leg.sourceLine = lineNumber_;
        // Token 0 is the kind word, so reading starts at token 1.
        next_ = 1;
        QualityChanges own;
        // Gaps and spikes accept no quality options of their own but still receive defaults_
        // below.
        const bool takesQuality = kind != LegKind::Gap && kind != LegKind::Spike;
        while (hasMore()) {
            std::string_view word;
            if (!key(word)) return false;
            bool known = false;
            if (!legWord(leg, word, known)) return false;
            if (!known && takesQuality && !quality(word, own, known)) return false;
            if (!known) return fail(textf(messages::kNotForLeg, std::string(word).c_str(), name));
        }
        // The leg's own options win over the defaults collected so far.
        leg.quality = defaults_.mergedWith(own);
        // Checked here, so the error message carries this leg's line.
        const std::string problem = checkLeg(leg);
        if (!problem.empty()) return fail(problem);
        // The leg goes into the innermost open frame, a repeat block or the top level.
        return append({leg});
    }

    bool repeat() {
        long count = -1;
        // Exactly "repeat N" with N from 0 to kMaxRepeat; a count of 0 drops the block's legs.
        if (tokens_.size() != 2 || !readNumber(tokens_[1], count) || count < 0 || count > kMaxRepeat) {
            return fail(messages::kBadRepeat);
        }
        frames_.push_back({count, {}});
        return true;
    }

    bool endRepeat() {
        if (tokens_.size() != 1) return fail(textf(messages::kUnknownWord, std::string(tokens_[1]).c_str()));
        if (frames_.size() == 1) return fail(messages::kEndWithoutRepeat);
        RepeatFrame frame = std::move(frames_.back());
        frames_.pop_back();
        // The cap is checked before copying: 1000 legs repeated 10000 times give 10 million, over
        // kMaxLegs, and are refused without building them.
        if (frame.legs.size() * static_cast<std::size_t>(frame.count) + frames_.back().legs.size() > kMaxLegs) {
            return fail(textf(messages::kTooManyLegs, kMaxLegs));
        }
        // Copies the block count times into the enclosing frame; each append checks the cap again.
        for (long i = 0; i < frame.count; ++i) {
            if (!append(frame.legs)) return false;
        }
        return true;
    }

    bool append(const std::vector<Leg>& legs) {
        std::vector<Leg>& target = frames_.back().legs;
        if (target.size() + legs.size() > kMaxLegs) return fail(textf(messages::kTooManyLegs, kMaxLegs));
        target.insert(target.end(), legs.begin(), legs.end());
        return true;
    }

    // Counts only the top-level legs, not those of open repeat blocks.
    std::size_t legCount() const { return frames_.front().legs.size(); }

    Scenario& scenario_;
    std::vector<RepeatFrame> frames_;
    QualityChanges defaults_;
    // Views into the line currently being parsed; valid only during line().
    std::vector<std::string_view> tokens_;
    std::size_t next_ = 0;
    int lineNumber_ = 0;
    std::set<std::string> seen_;
    std::string problem_;
};

}  // namespace

bool parseScenario(std::string_view text, Scenario& scenario, std::string& error) {
    // The scenario starts from defaults, so nothing from an earlier parse carries over.
    scenario = Scenario();
    Parser parser(scenario);
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a newline is still parsed; a trailing newline adds no extra line.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!parser.line(line, lineNumber)) {
            error = textf(messages::kAtLine, lineNumber, parser.problem().c_str());
            return false;
        }
    }
    if (!parser.finish()) {
        // Errors found by finish are reported at the last line read.
        error = textf(messages::kAtLine, lineNumber, parser.problem().c_str());
        return false;
    }
    // Laying out the legs finds what depends on the legs before (a turn without speed).
    Trajectory trajectory;
    // The trajectory is built only for its checks and then dropped.
    return validate(scenario, error) && Trajectory::plan(scenario, trajectory, error);
}

}  // namespace velarun::sessiongen
