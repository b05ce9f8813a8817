#include "velarun/readers/xml/XmlPullParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace velarun {

namespace {

// Deeper nesting than this is refused: no track format comes near it, and it bounds the
// parser's own memory on hostile input.
constexpr std::size_t kMaxDepth = 10000;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

char* skipSpace(char* p) {
    while (isSpace(*p)) ++p;
    return p;
}

char* skipName(char* p) {
    while (isNameChar(*p)) ++p;
    return p;
}

// Writes the UTF-8 form of a code point; false for values that are no character.
bool putUtf8(std::uint32_t cp, char*& out) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return true;
}

// Decodes a character reference "&#...;" at `in` (before `end`); returns the position after it,
// or nullptr when it is not one. Any reference is at least as long as its UTF-8 form, so the
// decoding never overtakes the reading.
const char* decodeCharacterReference(const char* in, const char* end, char*& out) {
    const char* p = in + 2;
    const bool hex = p < end && (*p == 'x' || *p == 'X');
    if (hex) ++p;
    std::uint32_t cp = 0;
    const char* digits = p;
    for (; p < end && *p != ';'; ++p) {
        int digit = -1;
        if (*p >= '0' && *p <= '9') digit = *p - '0';
        else if (hex && *p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
        else if (hex && *p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
        if (digit < 0) return nullptr;
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (cp > 0x10FFFF) return nullptr;
    }
    if (p == digits || p >= end) return nullptr;
    return putUtf8(cp, out) ? p + 1 : nullptr;
}

const char* decodeNamedEntity(const char* in, const char* end, char*& out) {
    static constexpr struct {
        const char* text;
        std::size_t length;
        char value;
    } kEntities[] = {{"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};
    for (const auto& entity : kEntities) {
        if (static_cast<std::size_t>(end - in) >= entity.length && std::memcmp(in, entity.text, entity.length) == 0) {
            *out++ = entity.value;
            return in + entity.length;
        }
    }
    return nullptr;
}

// Decodes the references in [begin, end) in place and ends the result with a NUL.
std::string_view decodeInPlace(char* begin, char* end) {
    auto* first = static_cast<char*>(std::memchr(begin, '&', static_cast<std::size_t>(end - begin)));
    if (first == nullptr) {  // the common case: nothing to decode
        *end = '\0';
        return {begin, static_cast<std::size_t>(end - begin)};
    }
    char* out = first;
    const char* in = first;
    while (in < end) {
        if (*in != '&') {
            *out++ = *in++;
            continue;
        }
        const char* after = in[1] == '#' ? decodeCharacterReference(in, end, out) : decodeNamedEntity(in, end, out);
        if (after == nullptr) {
            *out++ = *in++;  // not a reference we know: kept as written
        } else {
            in = after;
        }
    }
    *out = '\0';
    return {begin, static_cast<std::size_t>(out - begin)};
}

}  // namespace

XmlPullParser::XmlPullParser(Source source, std::size_t chunkSize)
    : source_(std::move(source)), capacity_(std::max<std::size_t>(chunkSize, 16)) {
    buffer_.reset(new char[capacity_ + 1]);
    p_ = fill_ = buffer_.get();
    *fill_ = '\0';
}

XmlPullParser::Event XmlPullParser::fail() {
    failed_ = true;
    return Event::Error;
}

// Keeps the bytes from p_ on (the token being read), moves them to the front, growing the
// buffer when they fill it, and reads more behind them.
void XmlPullParser::refill() {
    const std::size_t kept = static_cast<std::size_t>(fill_ - p_);
    if (kept == capacity_) {
        std::unique_ptr<char[]> larger(new char[2 * capacity_ + 1]);
        std::memcpy(larger.get(), p_, kept);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    } else if (p_ != buffer_.get()) {
        std::memmove(buffer_.get(), p_, kept);
    }
    p_ = buffer_.get();
    fill_ = p_ + kept;
    std::size_t added = std::min(source_(fill_, capacity_ - kept), capacity_ - kept);
    if (added == 0) eof_ = true;
    // Data ends at the first NUL, so every NUL the scans meet is the one at fill_.
    if (const void* nul = std::memchr(fill_, '\0', added)) {
        added = static_cast<std::size_t>(static_cast<const char*>(nul) - fill_);
        eof_ = true;
    }
    fill_ += added;
    *fill_ = '\0';
}

XmlPullParser::Event XmlPullParser::next() {
    if (failed_) return Event::Error;
    if (!started_) {
        started_ = true;
        while (!eof_ && fill_ - p_ < 3) refill();
        // A UTF-8 byte order mark is no content.
        if (std::strncmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    }
    if (popPending_) {
        --depth_;
        popPending_ = false;
    }
    if (pendingEnd_) {
        pendingEnd_ = false;
        popPending_ = true;
        return Event::EndElement;
    }
    for (;;) {
        if (!pendingTag_) {
            if (*p_ == '\0') {
                if (!eof_) {
                    refill();
                    continue;
                }
                if (depth_ > 0 || !sawRoot_) return fail();
                return Event::EndOfDocument;
            }
            if (*p_ != '<') {
                const Step step = textRun();
                if (step == Step::Deliver) return Event::Text;
                if (step == Step::NeedMore) refill();
                continue;
            }
            ++p_;
            pendingTag_ = true;
        }
        Event event = Event::Error;
        const Step step = tag(event);
        if (step == Step::NeedMore) {
            refill();
            continue;
        }
        if (step == Step::Fail) return fail();
        pendingTag_ = false;
        if (step == Step::Deliver) return event;
    }
}

// Character data up to the next tag. Text outside the root element and text of white space
// alone are passed over.
XmlPullParser::Step XmlPullParser::textRun() {
    auto* tag = static_cast<char*>(std::memchr(p_, '<', static_cast<std::size_t>(fill_ - p_)));
    if (tag == nullptr) {
        if (!eof_) return Step::NeedMore;
        p_ = fill_;  // the data ends inside the text
        return Step::Continue;
    }
    char* begin = p_;
    char* end = tag;
    p_ = tag;
    if (depth_ == 0) return Step::Continue;
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
    if (begin == end) return Step::Continue;
    // The NUL that ends the text may land on the '<', which is remembered instead.
    p_ = tag + 1;
    pendingTag_ = true;
    text_ = decodeInPlace(begin, end);
    return Step::Deliver;
}

// A tag, with p_ just past its '<'.
XmlPullParser::Step XmlPullParser::tag(Event& event) {
    if (fill_ - p_ < 9 && !eof_) return Step::NeedMore;  // enough to tell the kinds apart
    Step step = Step::Fail;
    if (*p_ == '/') {
        step = endTag();
        event = Event::EndElement;
    } else if (isNameStart(*p_)) {
        step = startTag();
        event = Event::StartElement;
    } else if (*p_ == '?') {
        step = skipUntil(p_ + 1, "?>");
    } else if (std::strncmp(p_, "!--", 3) == 0) {
        step = skipUntil(p_ + 3, "-->");
    } else if (std::strncmp(p_, "![CDATA[", 8) == 0) {
        step = cdata();
        event = Event::Text;
    } else if (std::strncmp(p_, "!DOCTYPE", 8) == 0) {
        step = skipDoctype();
    }
    return step;
}

XmlPullParser::Step XmlPullParser::skipUntil(char* from, const char* terminator) {
    const std::string_view rest(from, static_cast<std::size_t>(fill_ - from));
    const std::size_t found = rest.find(terminator);
    if (found == std::string_view::npos) return eof_ ? Step::Fail : Step::NeedMore;
    p_ = from + found + std::strlen(terminator);
    return Step::Continue;
}

// "<![CDATA[ ... ]]>", with p_ at the '!'.
XmlPullParser::Step XmlPullParser::cdata() {
    char* begin = p_ + 8;
    const std::string_view rest(begin, static_cast<std::size_t>(fill_ - begin));
    const std::size_t found = rest.find("]]>");
    if (found == std::string_view::npos) return eof_ ? Step::Fail : Step::NeedMore;
    if (depth_ == 0) return Step::Fail;
    char* end = begin + found;
    p_ = end + 3;
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
    if (begin == end) return Step::Continue;
    *end = '\0';
    text_ = {begin, static_cast<std::size_t>(end - begin)};
    return Step::Deliver;
}

// A document type declaration, with p_ at the '!': up to the '>' that closes it, past quoted
// strings and the bracketed internal subset with its own declarations.
XmlPullParser::Step XmlPullParser::skipDoctype() {
    int nesting = 0;
    for (char* p = p_ + 8; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\'') {
            p = std::strchr(p + 1, *p);
            if (p == nullptr) break;
        } else if (*p == '[' || *p == '<') {
            ++nesting;
        } else if (*p == ']' || (*p == '>' && nesting > 0)) {
            --nesting;
        } else if (*p == '>') {
            p_ = p + 1;
            return Step::Continue;
        }
    }
    return eof_ ? Step::Fail : Step::NeedMore;
}

// "<name attributes>" or "<name attributes/>", with p_ at the name.
XmlPullParser::Step XmlPullParser::startTag() {
    // The whole tag must be at hand before its values are decoded in place.
    char* tagEnd = p_;
    for (;;) {
        tagEnd += std::strcspn(tagEnd, "\"'>");
        if (*tagEnd == '>') break;
        if (*tagEnd == '\0') return eof_ ? Step::Fail : Step::NeedMore;
        tagEnd = std::strchr(tagEnd + 1, *tagEnd);
        if (tagEnd == nullptr) return eof_ ? Step::Fail : Step::NeedMore;
        ++tagEnd;
    }
    char* nameEnd = skipName(p_);
    const std::string_view name(p_, static_cast<std::size_t>(nameEnd - p_));
    bool selfClosing = false;
    if (!readAttributes(nameEnd, tagEnd, selfClosing) || depth_ >= kMaxDepth) return Step::Fail;
    pushOpen(name);
    sawRoot_ = true;
    pendingEnd_ = selfClosing;
    p_ = tagEnd + 1;
    return Step::Deliver;
}

// The attributes between the name and the '>' of a start tag, decoded in place.
bool XmlPullParser::readAttributes(char* nameEnd, char* tagEnd, bool& selfClosing) {
    attributes_.clear();
    char* p = nameEnd;
    for (;;) {
        char* q = skipSpace(p);
        if (q == tagEnd) {
            selfClosing = false;
            return true;
        }
        if (*q == '/') {
            selfClosing = true;
            return q + 1 == tagEnd;
        }
        // Attributes are separated from the name and from each other by white space.
        if (q == p || !isNameStart(*q)) return false;
        char* attributeNameEnd = skipName(q);
        const std::string_view name(q, static_cast<std::size_t>(attributeNameEnd - q));
        char* value = skipSpace(attributeNameEnd);
        if (*value != '=') return false;
        value = skipSpace(value + 1);
        if (*value != '"' && *value != '\'') return false;
        char* close = std::strchr(value + 1, *value);
        if (close == nullptr || close > tagEnd) return false;
        attributes_.push_back({name, decodeInPlace(value + 1, close)});
        p = close + 1;
        if (p != tagEnd && !isSpace(*p) && *p != '/') return false;
    }
}

void XmlPullParser::pushOpen(std::string_view name) {
    if (open_.size() <= depth_) open_.emplace_back();
    open_[depth_].assign(name);
    ++depth_;
    name_ = open_[depth_ - 1];
}

// "</name>", with p_ at the '/'.
XmlPullParser::Step XmlPullParser::endTag() {
    auto* close = static_cast<char*>(std::memchr(p_, '>', static_cast<std::size_t>(fill_ - p_)));
    if (close == nullptr) return eof_ ? Step::Fail : Step::NeedMore;
    char* begin = p_ + 1;
    if (depth_ == 0 || !isNameStart(*begin)) return Step::Fail;
    char* nameEnd = skipName(begin);
    const std::string_view name(begin, static_cast<std::size_t>(nameEnd - begin));
    if (name != open_[depth_ - 1] || skipSpace(nameEnd) != close) return Step::Fail;
    name_ = open_[depth_ - 1];
    popPending_ = true;
    p_ = close + 1;
    return Step::Deliver;
}

}  // namespace velarun
