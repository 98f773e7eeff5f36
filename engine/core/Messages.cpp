#include "engine/core/Messages.h"

#include <string>
#include <unordered_map>

namespace Engine {

MessageId InternMessage(std::string_view name) {
    static std::unordered_map<std::string, std::uint32_t> ids;
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return MessageId{it->second};
    const auto id = static_cast<std::uint32_t>(ids.size() + 1);
    ids.emplace(std::string(name), id);
    return MessageId{id};
}

const MessageTable::Handler* MessageTable::Find(MessageId id) const {
    for (const auto& [key, handler] : entries)
        if (key == id) return &handler;
    return nullptr;
}

void MessageTable::Set(MessageId id, Handler handler) {
    for (auto& [key, existing] : entries) {
        if (key == id) {
            existing = std::move(handler);
            return;
        }
    }
    entries.emplace_back(id, std::move(handler));
}

}  // namespace Engine
