#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace velarun::sessiongen {

// Where a writer's bytes go.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(const char* data, std::size_t size) = 0;
    // Flushes; false when anything could not be written.
    virtual bool finish() = 0;
};

// A file (or stdout) behind a large buffer.
class FileSink final : public TextSink {
public:
    explicit FileSink(std::FILE* file);
    void write(const char* data, std::size_t size) override;
    bool finish() override;

private:
    std::FILE* file_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

// Everything in memory, for tests.
class StringSink final : public TextSink {
public:
    void write(const char* data, std::size_t size) override { text_.append(data, size); }
    bool finish() override { return true; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace velarun::sessiongen
