#pragma once
// Handlers by name. SendMessage("Interaction") calls the handler of that name on each component of
// an object; scene data binds UI events to handlers by name too. Names are interned once into ids;
// each component class lists its handlers in a static table, so dispatch is a lookup, not a string
// compare per component. A handler takes no argument or one (bool, int, float or string).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

class Component;

struct MessageId {
    std::uint32_t value = 0;
    bool operator==(const MessageId&) const = default;
};

MessageId InternMessage(std::string_view name);

// The argument a handler receives; monostate for none.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { None, Bool, Int, Float, String };

class MessageTable {
public:
    using Handler = std::function<void(Component&, const Argument&)>;

    struct Entry {
        MessageId id;
        std::string name;
        ArgumentKind kind = ArgumentKind::None;
        Handler call;
    };

    // One handler: a member function of T taking nothing, or one bool, int, float or string.
    template <class T>
    struct Bind {
        std::string_view name;
        ArgumentKind kind;
        Handler call;
        Bind(std::string_view n, void (T::*m)()) : name(n), kind(ArgumentKind::None),
            call([m](Component& c, const Argument&) { (static_cast<T&>(c).*m)(); }) {}
        Bind(std::string_view n, void (T::*m)(bool)) : name(n), kind(ArgumentKind::Bool),
            call([m](Component& c, const Argument& a) { (static_cast<T&>(c).*m)(AsBool(a)); }) {}
        Bind(std::string_view n, void (T::*m)(int)) : name(n), kind(ArgumentKind::Int),
            call([m](Component& c, const Argument& a) { (static_cast<T&>(c).*m)(AsInt(a)); }) {}
        Bind(std::string_view n, void (T::*m)(float)) : name(n), kind(ArgumentKind::Float),
            call([m](Component& c, const Argument& a) { (static_cast<T&>(c).*m)(AsFloat(a)); }) {}
        Bind(std::string_view n, void (T::*m)(const std::string&)) : name(n), kind(ArgumentKind::String),
            call([m](Component& c, const Argument& a) { (static_cast<T&>(c).*m)(AsString(a)); }) {}
    };

    // A class's handlers; entries of the base table come first and are overridden by name.
    template <class T>
    static MessageTable Of(std::initializer_list<Bind<T>> handlers, const MessageTable* base = nullptr) {
        MessageTable table;
        if (base) table.entries = base->entries;
        for (const auto& b : handlers) table.Set(Entry{InternMessage(b.name), std::string(b.name), b.kind, b.call});
        return table;
    }

    const Entry* Find(MessageId id) const;
    const Entry* Find(std::string_view name) const { return Find(InternMessage(name)); }

    static bool AsBool(const Argument& a);
    static int AsInt(const Argument& a);
    static float AsFloat(const Argument& a);
    static std::string AsString(const Argument& a);

private:
    void Set(Entry entry);
    std::vector<Entry> entries;
};

}  // namespace Engine
