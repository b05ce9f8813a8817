/*
 * Tests XmlPullParser, which pulls bytes through a callback into a bounded window and reports
 * start, end, text, end-of-document and error events one call at a time. events() drives a parser
 * to its last event and flattens everything into a single line, so each case states the complete
 * sequence. The same cases are replayed with reads of one to seven bytes and a 16-byte window.
 * That shows that tokens cut at any read boundary, and tokens longer than the window, give the
 * same events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "velarun/readers/xml/XmlPullParser.h"

namespace velarun {
namespace {

// Parses a document delivered in pieces of `piece` bytes through a window of `window` bytes
// and writes its events as one line of text: "<name a=v>", "</name>", "'text'@depth", "END"
// or "ERROR".
std::string events(const std::string& document, std::size_t piece = 4096, std::size_t window = 1 << 20) {
    std::size_t offset = 0;
    XmlPullParser parser(
        [&](char* destination, std::size_t capacity) {
            // Copies no more than the piece size, the capacity the parser offers, or what remains
            // of the document. Returning 0 tells the parser the data is exhausted.
            const std::size_t n = std::min({piece, capacity, document.size() - offset});
            std::memcpy(destination, document.data() + offset, n);
            offset += n;
            return n;
        },
        window);
    std::string out;
    // Caps the number of calls, so a parser that never reaches END or ERROR yields RUNAWAY instead
    // of looping forever.
    for (int guard = 0; guard < 1000000; ++guard) {
        switch (parser.next()) {
            case XmlPullParser::Event::StartElement:
                out += "<" + std::string(parser.name());
                for (const auto& a : parser.attributes()) out += " " + std::string(a.name) + "=" + std::string(a.value);
                out += ">";
                break;
            case XmlPullParser::Event::EndElement:
                out += "</" + std::string(parser.name()) + ">";
                break;
            case XmlPullParser::Event::Text:
                out += "'" + std::string(parser.text()) + "'@" + std::to_string(parser.depth());
                // The byte just past the text view must be NUL, meaning text is terminated in
                // place inside the parser's buffer.
                EXPECT_EQ(parser.text().data()[parser.text().size()], '\0');
                break;
            case XmlPullParser::Event::EndOfDocument:
                return out + "END";
            case XmlPullParser::Event::Error:
                return out + "ERROR";
        }
    }
    return out + "RUNAWAY";
}

struct ParseCase {
    std::string document;
    std::string expected;
};

// Cases show several behaviours at once. Whitespace-only text is dropped and other text is
// trimmed. CDATA arrives as literal text. Comments, processing instructions and DOCTYPE are
// skipped. Known references are decoded while unknown ones and &#0; stay as written. Text outside
// any element is ignored, and several top-level elements are accepted. The number after '@' counts
// the enclosing elements.
const ParseCase kCases[] = {
    {"<a>x</a>", "<a>'x'@1</a>END"},
    {"\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- c --><a b=\"1\" c = '2'><d/> y <![CDATA[ <z> ]]></a>\n",
     "<a b=1 c=2><d></d>'y'@1'<z>'@1</a>END"},
    {"<gpx><trk><name>A &amp; B &lt;&#65;&#x42;&#x20AC;&unknown;&#0;</name></trk></gpx>",
     "<gpx><trk><name>'A & B <AB\xE2\x82\xAC&unknown;&#0;'@3</name></trk></gpx>END"},
    {"<a v='&quot;x&apos;'/>", "<a v=\"x'></a>END"},
    {"<!DOCTYPE a [<!ENTITY x 'y>'>]><a>\n  \n</a >", "<a></a>END"},
    {"junk before <a/> junk after <b/>", "<a></a><b></b>END"},
    {"<a><b>1</b>2<c/>3</a>", "<a><b>'1'@2</b>'2'@1<c></c>'3'@1</a>END"},
    // The first NUL byte ends the data.
    {std::string("<a/>\0<b", 7), "<a></a>END"},
    {std::string("<a>x\0</a>", 9), "<a>ERROR"},
    // Broken documents.
    {"", "ERROR"},
    {"  <!-- only a comment -->", "ERROR"},
    {"<a>", "<a>ERROR"},
    {"<a></b>", "<a>ERROR"},
    {"</a>", "ERROR"},
    {"<a/></a>", "<a></a>ERROR"},
    {"<a >x</ a>", "<a>'x'@1ERROR"},
    {"<a>< b</a>", "<a>ERROR"},
    {"<1a/>", "ERROR"},
    {"<a x=1/>", "ERROR"},
    {"<a b=\"x\"c='y'/>", "ERROR"},
    {"<a x='1", "ERROR"},
    {"<a>x<!--", "<a>'x'@1ERROR"},
    {"<a><![CDATA[x</a>", "<a>ERROR"},
    {"<a><?pi", "<a>ERROR"},
    {"<!DOCTYPE a [", "ERROR"},
    {"<!ELEMENT a><a/>", "ERROR"},
    {"<a / >", "ERROR"},
};

TEST(XmlPullParser, ReportsEventsAndErrorsWhateverTheReadSizes) {
    for (const ParseCase& c : kCases) {
        EXPECT_EQ(events(c.document), c.expected) << c.document;
        // Tokens cut by every possible read boundary, and a window smaller than the tokens.
        for (std::size_t piece : {1, 2, 3, 5, 7})
            EXPECT_EQ(events(c.document, piece, 16), c.expected) << c.document << " in pieces of " << piece;
    }
}

// The text and the attribute value each far exceed the 16-byte window, so the window has to grow
// to hold a whole token for the result to match.
TEST(XmlPullParser, GrowsItsWindowForLongTokensOnly) {
    const std::string longText(100000, 'x');
    const std::string longValue(50000, 'v');
    EXPECT_EQ(events("<a k='" + longValue + "'>" + longText + "</a>", 999, 16),
              "<a k=" + longValue + ">'" + longText + "'@1</a>END");
}

TEST(XmlPullParser, RefusesNestingDeeperThanAnyTrackFormat) {
    std::string fine;
    for (int i = 0; i < 100; ++i) fine += "<a>";
    for (int i = 0; i < 100; ++i) fine += "</a>";
    // A hundred nested levels parse through to END.
    EXPECT_EQ(events(fine).substr(events(fine).size() - 3), "END");
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "<a>";
    // Twenty thousand open elements end in ERROR, so nesting is limited somewhere between these
    // two depths.
    const std::string result = events(deep);
    EXPECT_EQ(result.substr(result.size() - 5), "ERROR");
}

}  // namespace
}  // namespace velarun
