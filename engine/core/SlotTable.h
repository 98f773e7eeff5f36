#pragma once
// Owned items in numbered slots with generations: what weak handles (index + generation) point at.
// A freed slot is reused under a new generation, so an old handle never finds the new item.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

template <class T>
class SlotTable {
public:
    // Slots below `reserved` are never used, so index 0 can mean "no slot".
    explicit SlotTable(std::uint32_t reserved = 0) : slots(reserved) {}

    std::uint32_t Insert(std::unique_ptr<T> item) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].item = std::move(item);
        return index;
    }
    void Erase(std::uint32_t index) {
        slots[index].item.reset();
        ++slots[index].generation;
        freeSlots.push_back(index);
    }
    // The item in a slot, or nullptr for an empty or unknown one.
    T* At(std::uint32_t index) const { return index < slots.size() ? slots[index].item.get() : nullptr; }
    // The item only while the slot still holds the generation a handle was given.
    T* Find(std::uint32_t index, std::uint32_t generation) const {
        return index < slots.size() && slots[index].generation == generation ? slots[index].item.get() : nullptr;
    }
    std::uint32_t Generation(std::uint32_t index) const { return slots[index].generation; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(slots.size()); }

private:
    struct Slot {
        std::unique_ptr<T> item;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

}  // namespace Engine
