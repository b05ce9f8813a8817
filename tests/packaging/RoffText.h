#pragma once
// Just enough of a man page's roff source for the tests: the text of a line without its macro,
// font changes and escapes, the option names in a text, the item terms and the sections.

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velarun::testing {

// One roff line as it reads: ".BI \-\-save " FILE"" gives "--save  FILE".
inline std::string roffLineText(std::string line) {
    if (line.starts_with('.')) {
        const auto space = line.find(' ');
        line = space == std::string::npos ? std::string() : line.substr(space + 1);
    }
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\\(..)"), "");
    line = std::regex_replace(line, std::regex(R"(\\&)"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex("\""), "");
    return line;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
    }
    return result;
}

inline std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Long options ("--unit") and one-letter options ("-o", "-C") named in a text. Words that merely
// start with a dash ("-platform") and hyphens inside words ("3-D", "e-mail") are not options.
inline std::set<std::string> optionNames(const std::string& text) {
    std::set<std::string> names;
    static const std::regex longOption(R"((?:^|[^A-Za-z0-9-])(--[a-z][a-z0-9-]*))");
    static const std::regex shortOption(R"((?:^|[\s,\[(|])(-[A-Za-z])(?![A-Za-z0-9-]))");
    for (const std::regex* pattern : {&longOption, &shortOption}) {
        for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

// The lines of the section ".SH NAME" (up to the next ".SH"), roff source.
inline std::vector<std::string> sectionSource(const std::string& roff, const std::string& name) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines(roff)) {
        if (line.starts_with(".SH ")) {
            inside = trimmed(roffLineText(line)) == name;
            continue;
        }
        if (inside) section.push_back(line);
    }
    return section;
}

// What a man page documents as options: the synopsis and the terms of its tagged paragraphs
// (the line after each ".TP"), as text.
inline std::string documentedTerms(const std::string& roff) {
    std::string terms;
    for (const std::string& line : sectionSource(roff, "SYNOPSIS")) terms += roffLineText(line) + "\n";
    const std::vector<std::string> all = lines(roff);
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] == ".TP") terms += roffLineText(all[i + 1]) + "\n";
    return terms;
}

// The names of the subsections (".SS name").
inline std::set<std::string> subsectionNames(const std::string& roff) {
    std::set<std::string> names;
    for (const std::string& line : lines(roff))
        if (line.starts_with(".SS ")) names.insert(trimmed(roffLineText(line)));
    return names;
}

}  // namespace velarun::testing
