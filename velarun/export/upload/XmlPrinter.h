#pragma once

#include <string>

#include <pugixml.hpp>

namespace velarun {

// Prints a document in the layout the ranking services read: every node on its own line,
// four spaces of indent per level, an element whose only child is a text on one line
// ("<name>text</name>"), an element without children as "<name a="v" />", every line ending
// in "\n". Texts and attribute values escape exactly & < > " and '.
std::string printXml(const pugi::xml_node& document);

}  // namespace velarun
