#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// Fixed storage handed out and taken back by any number of threads without locks or allocation:
// a stack of free slots whose head carries a generation tag against ABA.
template <typename T>
class LockFreePool
{
public:
    explicit LockFreePool (uint32_t size)
        : slots (std::make_unique<Slot[]> (size))
    {
        for (uint32_t i = 0; i < size; ++i)
            slots[i].nextFree.store (i + 1 < size ? i + 1 : none, std::memory_order_relaxed);

        head.store (pack (size > 0 ? 0 : none, 0), std::memory_order_release);
    }

    LockFreePool (const LockFreePool&) = delete;
    LockFreePool& operator= (const LockFreePool&) = delete;

    // Any thread; never blocks. Null when every slot is in use.
    T* acquire() noexcept
    {
        auto old = head.load (std::memory_order_acquire);

        for (;;)
        {
            const auto index = indexOf (old);
            if (index == none)
                return nullptr;

            const auto next = slots[index].nextFree.load (std::memory_order_relaxed);
            if (head.compare_exchange_weak (old, pack (next, tagOf (old) + 1),
                                            std::memory_order_acquire, std::memory_order_acquire))
                return &slots[index].value;
        }
    }

    // Any thread; never blocks. Takes back what acquire handed out.
    void release (T* item) noexcept
    {
        const auto index = (uint32_t) (reinterpret_cast<Slot*> (item) - slots.get());
        auto old = head.load (std::memory_order_relaxed);

        do
            slots[index].nextFree.store (indexOf (old), std::memory_order_relaxed);
        while (! head.compare_exchange_weak (old, pack (index, tagOf (old) + 1),
                                             std::memory_order_release, std::memory_order_relaxed));
    }

private:
    struct Slot
    {
        T value {}; // first member, so a T* is also its Slot*
        std::atomic<uint32_t> nextFree { 0 };
    };

    static constexpr uint32_t none = 0xffffffffu;

    static uint64_t pack (uint32_t index, uint32_t tag) { return ((uint64_t) tag << 32) | index; }
    static uint32_t indexOf (uint64_t word) { return (uint32_t) word; }
    static uint32_t tagOf (uint64_t word) { return (uint32_t) (word >> 32); }

    std::unique_ptr<Slot[]> slots;
    std::atomic<uint64_t> head { 0 };
};
