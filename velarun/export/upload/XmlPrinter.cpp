/*
 * Turns a pugixml document into indented text: each top-level child goes to a Printer that appends
 * to one string, descending one indent level per element. Texts (including CDATA) become escaped
 * lines of their own. Elements self-close when they have no children, stay on one line around a
 * sole text child, and otherwise put each child on its own line before an indented closing tag.
 * Nodes other than texts and elements print nothing.
 */
#include "velarun/export/upload/XmlPrinter.h"

#include "velarun/export/XmlText.h"

namespace velarun {

namespace {

// Spaces per depth level, so a node at depth 2 is preceded by 8 spaces.
constexpr int kIndentWidth = 4;

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

class Printer {
public:
    std::string text;

    void node(const pugi::xml_node& n, int depth) {
        // CDATA is written as escaped plain text, not as a CDATA section.
        if (isText(n)) {
            indent(depth);
            text += escapeXml(n.value());
            text += '\n';
        } else if (n.type() == pugi::node_element) {
            element(n, depth);
        }
    }

private:
    void indent(int depth) { text.append(static_cast<std::size_t>(depth * kIndentWidth), ' '); }

    void openTag(const pugi::xml_node& e) {
        text += '<';
        text += e.name();
        for (const pugi::xml_attribute& a : e.attributes()) {
            text += ' ';
            text += a.name();
            text += "=\"";
            text += escapeXml(a.value());
            text += '"';
        }
    }

    void element(const pugi::xml_node& e, int depth) {
        indent(depth);
        openTag(e);
        const pugi::xml_node first = e.first_child();
        if (!first) {
            text += " />\n";
            return;
        }
        // Only a lone text child stays inline: "<a>x<b/></a>" has two children and is printed on
        // separate lines.
        if (isText(first) && !first.next_sibling()) {
            text += '>';
            text += escapeXml(first.value());
        } else {
            text += ">\n";
            for (const pugi::xml_node& child : e.children()) node(child, depth + 1);
            // The closing tag lines up with the opening tag, one level left of the children.
            indent(depth);
        }
        text += "</";
        text += e.name();
        text += ">\n";
    }
};

}  // namespace

std::string printXml(const pugi::xml_node& document) {
    Printer printer;
    for (const pugi::xml_node& child : document.children()) printer.node(child, 0);
    return std::move(printer.text);
}

}  // namespace velarun
