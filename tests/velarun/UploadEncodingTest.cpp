/*
 * Checks the three percent-encoding helpers used for upload texts, the form encoding of a whole
 * printed document, and the layout that printXml gives each kind of node. Each encoding case gives
 * one input with the expected output of PercentEncodeLogin, percentEncodeValue and escapePercent,
 * so the table shows which characters each helper touches. The round-trip test chains
 * escapePercent, PercentEncodeLogin, printXml and formEncodeDocument. It then decodes the result
 * with a local form decoder to show that the service gets the text back with only the printer's
 * entity added.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "velarun/export/upload/PercentEncoding.h"
#include "velarun/export/upload/XmlPrinter.h"

namespace velarun {
namespace {

struct EncodingCase {
    std::string input;
    std::string login;    // PercentEncodeLogin
    std::string value;    // query value
    std::string outside;  // a text from outside the program in the document
};

TEST(UploadEncodingTest, EachEncodingTouchesOnlyItsCharacters) {
    // From these rows: PercentEncodeLogin encodes "@", "'" and "_" but leaves "&", "+", space,
    // "#", "%" and bytes above 127; percentEncodeValue keeps only letters, digits and "-._~";
    // escapePercent only turns "%" into "%25", so "k%41z" becomes "k%2541z". Empty input stays
    // empty for all three.
    const EncodingCase cases[] = {
        {"rider@example.org", "rider%40example.org", "rider%40example.org", "rider@example.org"},
        {"o'neil_x", "o%27neil%5Fx", "o%27neil_x", "o'neil_x"},
        {"p&q r+s#t", "p&q r+s#t", "p%26q%20r%2Bs%23t", "p&q r+s#t"},
        {"k%41z", "k%41z", "k%2541z", "k%2541z"},
        {"-.~AZaz09", "-.~AZaz09", "-.~AZaz09", "-.~AZaz09"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {"", "", "", ""},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(PercentEncodeLogin(c.input), c.login) << c.input;
        EXPECT_EQ(percentEncodeValue(c.input), c.value) << c.input;
        EXPECT_EQ(escapePercent(c.input), c.outside) << c.input;
    }
}

TEST(UploadEncodingTest, FormEncodingKeepsTheDocumentsOwnEscapes) {
    // "&" becomes "%26" and "+" becomes "%2B", while existing "%XX" sequences, spaces, "=", commas
    // and newlines pass unchanged, so "&amp;" turns into "%26amp;".
    EXPECT_EQ(formEncodeDocument("a=%3C%3F &amp; b+c,%0A%27"), "a=%3C%3F %26amp; b%2Bc,%0A%27");
    EXPECT_EQ(formEncodeDocument("plain text\n"), "plain text\n");
}

// Decodes a form field value as a service does.
std::string formDecoded(const std::string& text) {
    std::string plain;
    // A "+" becomes a space, and a "%" followed by two hex digits becomes that byte; anything else
    // is copied as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            plain += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Reads the two digits in base 16, so "%26" gives 38, which is "&". The i += 2
            // together with the loop's ++i steps past the whole sequence.
            plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

TEST(UploadEncodingTest, AServiceDecodesTheOutsideTextsBackUnchanged) {
    // Login and password go through PercentEncodeLogin after their "%" were escaped; a user
    // name only through the escape; the printer adds "&amp;" and the form encoding protects it.
    const std::string password = "k%41z p+q&r";
    pugi::xml_document document;
    document.append_child("userPass")
        .append_child(pugi::node_pcdata)
        .set_value(PercentEncodeLogin(escapePercent(password)).c_str());
    // Traced: escapePercent gives "k%2541z p+q&r"; PercentEncodeLogin leaves it unchanged;
    // printXml writes "&amp;"; form encoding gives "k%2541z p%2Bq%26amp;r". Decoding "%25" back to
    // "%" restores "k%41z".
    const std::string body = formEncodeDocument(printXml(document));
    // A raw "&" would split the form field, and a raw "+" would decode as a space.
    EXPECT_EQ(body.find('&'), std::string::npos);
    EXPECT_EQ(body.find('+'), std::string::npos);
    EXPECT_EQ(formDecoded(body), "<userPass>k%41z p+q&amp;r</userPass>\n");
}

TEST(UploadXmlPrinterTest, LayoutOfEveryKindOfElement) {
    pugi::xml_document document;
    // A text node at the top level is printed first on its own line, with its "%3C" kept as it is.
    document.append_child(pugi::node_pcdata).set_value("head=%3C");
    pugi::xml_node root = document.append_child("root");
    root.append_attribute("a").set_value("x\"y'<&>");
    root.append_child("empty").append_attribute("b").set_value("1");
    root.append_child("bare");
    root.append_child("blank").append_child(pugi::node_pcdata).set_value("");
    root.append_child("text").append_child(pugi::node_pcdata).set_value("Jo & Tim's <boat>\t\"x\"");
    pugi::xml_node nested = root.append_child("outer").append_child("inner");
    nested.append_attribute("lat").set_value("1.5");
    nested.append_child("ele").append_child(pugi::node_pcdata).set_value("2.0");
    pugi::xml_node list = root.append_child("Points");
    list.append_child(pugi::node_pcdata).set_value("1 2,%0A");
    list.append_child(pugi::node_pcdata).set_value("3 4");
    root.append_child("One").append_child(pugi::node_pcdata).set_value("5 6");
    // Each level indents four spaces. In attributes and text, quote, apostrophe, "<", "&" and ">"
    // are escaped while a tab is kept. An element with no children closes as "<x />", and an empty
    // text child gives an open and close pair. A single text child stays inline, but several text
    // children go each on its own indented line.
    EXPECT_EQ(printXml(document),
              "head=%3C\n"
              "<root a=\"x&quot;y&apos;&lt;&amp;&gt;\">\n"
              "    <empty b=\"1\" />\n"
              "    <bare />\n"
              "    <blank></blank>\n"
              "    <text>Jo &amp; Tim&apos;s &lt;boat&gt;\t&quot;x&quot;</text>\n"
              "    <outer>\n"
              "        <inner lat=\"1.5\">\n"
              "            <ele>2.0</ele>\n"
              "        </inner>\n"
              "    </outer>\n"
              "    <Points>\n"
              "        1 2,%0A\n"
              "        3 4\n"
              "    </Points>\n"
              "    <One>5 6</One>\n"
              "</root>\n");
}

}  // namespace
}  // namespace velarun
