#pragma once
// Multicast event: listeners run in subscription order. A listener removed while the event runs
// is not called afterwards; one added while it runs waits for the next invoke.
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Listener listener) {
        const Token token = ++nextToken;
        listeners.push_back({token, std::move(listener)});
        return token;
    }
    void Unsubscribe(Token token) {
        for (auto& l : listeners)
            if (l.token == token) l.token = 0;
        if (depth == 0) Compact();
    }
    void Clear() {
        for (auto& l : listeners) l.token = 0;
        if (depth == 0) Compact();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& l : listeners) n += l.token != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth;
        const std::size_t n = listeners.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (listeners[i].token == 0) continue;
            Listener copy = listeners[i].fn;  // the listener may unsubscribe itself
            copy(args...);
        }
        if (--depth == 0) Compact();
    }

private:
    struct Entry {
        Token token;
        Listener fn;
    };
    void Compact() {
        std::erase_if(listeners, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> listeners;
    Token nextToken = 0;
    int depth = 0;
};

}  // namespace Engine
