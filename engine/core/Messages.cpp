/*
 * Maps message names to small ids and lets a table look up handlers by id, so sending compares
 * numbers instead of text. The converters below read an Argument as the type a handler wants, with
 * a fixed fallback when the held type does not fit.
 */
#include "engine/core/Messages.h"

#include <string>
#include <unordered_map>

namespace Engine {

// Ids count up from 1 in order of first use and 0 is never given out. They depend on that order,
// so they hold only within one run.
MessageId InternMessage(std::string_view name) {
    static std::unordered_map<std::string, std::uint32_t> ids;
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return MessageId{it->second};
    const auto id = static_cast<std::uint32_t>(ids.size() + 1);
    ids.emplace(std::string(name), id);
    return MessageId{id};
}

const MessageTable::Entry* MessageTable::Find(MessageId id) const {
    for (const auto& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Keeps one entry per id: setting an id again replaces the handler in its old position.
void MessageTable::Set(Entry entry) {
    for (auto& existing : entries) {
        if (existing.id == entry.id) {
            existing = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

// Arguments convert the way a scene binding expects: numbers to each other, anything to text.
bool MessageTable::AsBool(const Argument& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* f = std::get_if<float>(&a)) return *f != 0;
    // Text is not parsed: even "true" gives false.
    return false;
}
int MessageTable::AsInt(const Argument& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
float MessageTable::AsFloat(const Argument& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0f : 0.0f;
    return 0;
}
std::string MessageTable::AsString(const Argument& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

}  // namespace Engine
