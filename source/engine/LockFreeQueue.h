#pragma once

#include "LockFreePool.h"

#include <atomic>
#include <cstdint>

// Intrusive multi-producer, single-consumer FIFO. The tail word carries a "closed" bit that the
// consumer sets when it finds the queue empty and the next push clears. Nodes come from storage
// made up front, so a push neither allocates nor locks: it is safe on the audio thread.
template <typename Payload>
class LockFreeQueue
{
public:
    struct Node
    {
        std::atomic<Node*> next { nullptr };
        Payload* payload = nullptr;
    };

    // Room for `capacity` queued entries; one more node serves as the head.
    explicit LockFreeQueue (uint32_t capacity) : nodes (capacity + 1)
    {
        head = nodes.acquire();
        head->next.store (nullptr, std::memory_order_relaxed);
        head->payload = nullptr;
        tail.exchange (address (head) | closedBit);
    }

    LockFreeQueue (const LockFreeQueue&) = delete;
    LockFreeQueue& operator= (const LockFreeQueue&) = delete;

    // Any thread; never blocks or allocates. False when the node storage is used up.
    bool push (Payload* payload) noexcept
    {
        auto* node = nodes.acquire();
        if (node == nullptr)
            return false;

        node->next.store (nullptr, std::memory_order_relaxed);
        node->payload = payload;

        const auto prev = tail.exchange (address (node), std::memory_order_seq_cst);
        reinterpret_cast<Node*> (prev & ~closedBit)->next.store (node, std::memory_order_release);
        return true;
    }

    // Consumer thread only. Returns a node whose payload is the oldest entry, or null when empty;
    // hand the node back with release() once its payload has been read.
    Node* pop() noexcept
    {
        auto* first = head;

        for (;;)
        {
            if (auto* n = first->next.load (std::memory_order_acquire))
            {
                head = n;
                first->payload = n->payload;
                return first;
            }

            auto t = tail.load (std::memory_order_acquire);
            if ((t & closedBit) != 0)
                return nullptr;

            if (t != address (first))
                continue; // a producer has swapped the tail but not linked its node yet

            if (tail.compare_exchange_strong (t, address (first) | closedBit, std::memory_order_seq_cst))
                return nullptr;
        }
    }

    // Consumer thread only.
    void release (Node* node) noexcept { nodes.release (node); }

private:
    static constexpr uintptr_t closedBit = 1;
    static_assert (alignof (Node) >= 2, "the closed bit lives in bit 0 of a node address");

    static uintptr_t address (Node* node) { return reinterpret_cast<uintptr_t> (node); }

    LockFreePool<Node> nodes;
    Node* head = nullptr;
    std::atomic<uintptr_t> tail { 0 };
};
