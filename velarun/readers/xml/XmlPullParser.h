#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velarun {

// A small streaming XML parser. It reads its input in chunks through a source function and
// reports elements and text one event at a time, so a document of any size costs only a
// window of its bytes. It checks the document as it goes: tags must nest and close, attribute
// values must be quoted, comments, CDATA sections and processing instructions must end, and
// there must be a root element. The first NUL byte ends the data. Character references and
// the five predefined entities are decoded; unknown entities are kept as written.
//
// Names, texts and attribute values it hands out are valid until the next call of next();
// texts and attribute values are NUL-terminated.
class XmlPullParser {
public:
    enum class Event { StartElement, EndElement, Text, EndOfDocument, Error };

    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    // Copies up to `capacity` further bytes of the document to `destination` and returns how
    // many; 0 at the end.
    using Source = std::function<std::size_t(char* destination, std::size_t capacity)>;

    explicit XmlPullParser(Source source, std::size_t chunkSize = 1 << 16);

    Event next();

    // The element of the last StartElement or EndElement event.
    std::string_view name() const { return name_; }
    // The attributes of the last StartElement event.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    // The text of the last Text event, without leading and trailing white space (never empty).
    std::string_view text() const { return text_; }
    // Number of open elements; during a StartElement or EndElement event it counts the element
    // itself, during a Text event it is the depth of the element holding the text.
    std::size_t depth() const { return depth_; }

private:
    enum class Step { Continue, Deliver, NeedMore, Fail };

    Step textRun();
    Step tag(Event& event);
    Step startTag();
    Step endTag();
    Step cdata();
    Step skipUntil(char* from, const char* terminator);
    Step skipDoctype();
    bool readAttributes(char* nameEnd, char* tagEnd, bool& selfClosing);
    void refill();
    void pushOpen(std::string_view name);
    Event fail();

    Source source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;  // bytes the buffer holds, the NUL after them not counted
    char* p_;
    char* fill_;            // end of the data read so far; always a NUL
    bool eof_ = false;
    bool started_ = false;

    bool pendingTag_ = false;  // p_ is just past the '<' of a tag (the '<' may be overwritten)
    bool pendingEnd_ = false;  // a self-closing tag still owes its EndElement event
    bool popPending_ = false;  // the element of the last EndElement is still counted
    bool sawRoot_ = false;
    bool failed_ = false;
    std::size_t depth_ = 0;
    std::vector<std::string> open_;  // names of the open elements; entries are reused
    std::string_view name_;
    std::string_view text_;
    std::vector<Attribute> attributes_;
};

}  // namespace velarun
