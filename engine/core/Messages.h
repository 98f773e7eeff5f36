#pragma once
// Messages by name: SendMessage("Interaction") calls the handler of that name on each component of
// an object. Names are interned once into ids; each component class lists its handlers in a
// static table, so dispatch is a lookup, not a string compare per component.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Component;

struct MessageId {
    std::uint32_t value = 0;
    bool operator==(const MessageId&) const = default;
};

MessageId InternMessage(std::string_view name);

class MessageTable {
public:
    using Handler = std::function<void(Component&)>;

    // A class's handlers; entries of the base table come first and are overridden by name.
    template <class T>
    static MessageTable Of(std::initializer_list<std::pair<std::string_view, void (T::*)()>> handlers,
                           const MessageTable* base = nullptr) {
        MessageTable table;
        if (base) table.entries = base->entries;
        for (const auto& [name, member] : handlers) {
            table.Set(InternMessage(name), [member](Component& c) { (static_cast<T&>(c).*member)(); });
        }
        return table;
    }

    const Handler* Find(MessageId id) const;

private:
    void Set(MessageId id, Handler handler);
    std::vector<std::pair<MessageId, Handler>> entries;
};

}  // namespace Engine
