/*
 * Sends each log line to all live captures and then to one replaceable sink. The captures form a
 * linked stack whose top is a function-local static, as is the sink, so both are ready at first
 * use, even during static initialization. The number and template helpers are independent of that
 * state.
 */
#include "engine/core/Log.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace Engine {
namespace {

LogCapture*& ActiveCapture() {
    static LogCapture* capture = nullptr;
    return capture;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = [](const LogEntry& e) {
        const char* prefix = e.level == LogLevel::Error ? "[error] " : e.level == LogLevel::Warning ? "[warning] " : "";
        std::fprintf(stderr, "%s%s\n", prefix, e.text.c_str());
    };
    return sink;
}

}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    for (LogCapture* c = ActiveCapture(); c; c = c->previous) c->entries.push_back(entry);
    // An empty sink silences output; calling an empty std::function would throw. Captures have
    // already stored the line by then.
    if (CurrentSink()) CurrentSink()(entry);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
Sink SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}
}  // namespace Log

LogCapture::LogCapture() : previous(ActiveCapture()) { ActiveCapture() = this; }
// Restores the capture that was active before, so captures must end in reverse order of creation.
// Otherwise the stack top could point at one that is gone.
LogCapture::~LogCapture() { ActiveCapture() = previous; }

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : entries) n += e.level == level;
    return n;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
std::size_t LogCapture::CountContaining(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& e : entries) n += e.text.find(fragment) != std::string::npos;
    return n;
}

std::string FormatNumber(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "?";
    std::string s(buf, end);
    // Negative zero prints as "-0", which would look odd in displayed text.
    if (s == "-0") s = "0";
    return s;
}

std::string FormatNumber(int value) { return std::to_string(value); }

// A brace that does not open a valid placeholder is copied as it stands, so "{x}" or an index past
// the arguments stays visible. Inserted arguments are not scanned again.
std::string FormatTemplate(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::size_t index = 0;
                auto [p, ec] = std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
                // The number must fill the whole space between the braces: "{0}" is replaced,
                // "{0x}" is not.
                if (ec == std::errc() && p == pattern.data() + close && index < args.size()) {
                    out += *(args.begin() + index);
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace Engine
