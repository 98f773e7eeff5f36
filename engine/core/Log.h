#pragma once
// The engine log: three levels, a replaceable sink, and a capture for tests.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

using Sink = std::function<void(const LogEntry&)>;
// Replaces where lines go (standard error by default); returns the previous sink.
Sink SetSink(Sink sink);
}  // namespace Log

// Collects every line written while it lives (lines still reach the sink).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::size_t Count(LogLevel level) const;
    std::size_t CountContaining(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
    void Clear() { entries.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries;
    LogCapture* previous = nullptr;
};

// The shortest text that reads back to the same float: 5 -> "5", 7.5 -> "7.5".
std::string FormatNumber(float value);
std::string FormatNumber(int value);
// Fills "{0}", "{1}", ... in a template, as the game's fixed texts use ("Night {0}").
std::string FormatTemplate(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace Engine
