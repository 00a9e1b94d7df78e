#pragma once

#include "LockFreeQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>

// One change of one parameter, as the editor receives it.
struct ParameterChange
{
    int32_t index = 0;
    float value = 0.0f; // normalised
};

// Carries every parameter change from whichever thread made it to the editor's timer, in order.
// Entries and nodes come from fixed storage, so pushing never allocates or locks. When nobody
// drains the queue and the storage runs out, further changes of a parameter collapse into one
// slot per parameter that the drain delivers after the queued entries: the consumer still ends
// with the latest value of every parameter, and the queue's memory stays bounded.
class ParameterChangeQueue
{
public:
    static constexpr uint32_t defaultCapacity = 4096;

    explicit ParameterChangeQueue (int parameterCount, uint32_t capacity = defaultCapacity)
        : entries (capacity), queue (capacity),
          slots (std::make_unique<Slot[]> ((size_t) parameterCount)), numParameters (parameterCount)
    {
    }

    // Any thread; never blocks or allocates.
    void push (int index, float value) noexcept
    {
        const bool hasSlot = index >= 0 && index < numParameters;

        // Once a parameter has overflowed, its later values must not overtake the slot's.
        if (! (hasSlot && slots[(size_t) index].pending.load (std::memory_order_acquire)) && enqueue (index, value))
            return;

        if (hasSlot)
        {
            slots[(size_t) index].value.store (value, std::memory_order_relaxed);
            slots[(size_t) index].pending.store (true, std::memory_order_release);
        }
    }

    // The single consumer thread only. Calls apply (index, value) for every change in the order
    // they were made; the last call for an index carries its latest value.
    template <typename Apply>
    void drain (Apply&& apply)
    {
        while (auto* node = queue.pop())
        {
            auto* entry = node->payload;
            apply ((int) entry->index, entry->value);
            if (entry->index >= 0 && entry->index < numParameters)
                slots[(size_t) entry->index].queued.fetch_sub (1, std::memory_order_relaxed);
            entries.release (entry);
            queue.release (node);
        }

        // An overflowed value waits while older entries of its parameter are still on their way.
        for (size_t i = 0; i < (size_t) numParameters; ++i)
            if (slots[i].pending.load (std::memory_order_acquire)
                && slots[i].queued.load (std::memory_order_acquire) == 0
                && slots[i].pending.exchange (false, std::memory_order_acq_rel))
                apply ((int) i, slots[i].value.load (std::memory_order_relaxed));
    }

private:
    // Per parameter: how many of its entries are queued, and its overflowed latest value.
    struct Slot
    {
        std::atomic<int> queued { 0 };
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
    };

    bool enqueue (int index, float value) noexcept
    {
        auto* entry = entries.acquire();
        if (entry == nullptr)
            return false;

        entry->index = index;
        entry->value = value;
        auto* slot = index >= 0 && index < numParameters ? &slots[(size_t) index] : nullptr;

        if (slot != nullptr)
            slot->queued.fetch_add (1, std::memory_order_relaxed);

        if (queue.push (entry))
            return true;

        if (slot != nullptr)
            slot->queued.fetch_sub (1, std::memory_order_relaxed);

        entries.release (entry);
        return false;
    }

    LockFreePool<ParameterChange> entries;
    LockFreeQueue<ParameterChange> queue;
    std::unique_ptr<Slot[]> slots;
    const int numParameters;
};
