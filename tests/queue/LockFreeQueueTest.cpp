/*
 * Exercises LockFreeQueue, a bounded queue of pointers. push places a pointer in one of a number
 * of nodes fixed at construction and returns false when no node is free. pop hands back the oldest
 * node or null, and release gives a popped node back for reuse once its payload has been read. The
 * tests cover order, an empty queue, the bound and node reuse, destruction with entries still
 * queued, and several producer threads racing one consumer.
 */
#include "LockFreeQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Holds a producer's thread index and that producer's running count, which the tests use to check
// per-producer order.
struct Entry
{
    int producer = 0;
    int sequence = 0;
};

using Queue = LockFreeQueue<Entry>;

// The payload is read before release because a released node can be handed to the next push; null
// means the queue was empty.
Entry* popEntry (Queue& queue)
{
    auto* node = queue.pop();
    if (node == nullptr)
        return nullptr;
    auto* entry = node->payload;
    queue.release (node);
    return entry;
}
} // namespace

TEST (LockFreeQueue, NewQueuePopsNothing)
{
    Queue queue (4);
    EXPECT_EQ (queue.pop(), nullptr);
    EXPECT_EQ (queue.pop(), nullptr);
}

TEST (LockFreeQueue, EntriesComeOutInPushOrderAndAgainAfterTheQueueWasFoundEmpty)
{
    Queue queue (4);
    Entry one { 0, 1 }, two { 0, 2 }, three { 0, 3 };

    ASSERT_TRUE (queue.push (&one));
    ASSERT_TRUE (queue.push (&two));
    EXPECT_EQ (popEntry (queue), &one);
    EXPECT_EQ (popEntry (queue), &two);
    EXPECT_EQ (popEntry (queue), nullptr);
    EXPECT_EQ (popEntry (queue), nullptr);

    ASSERT_TRUE (queue.push (&three));
    EXPECT_EQ (popEntry (queue), &three);
    EXPECT_EQ (popEntry (queue), nullptr);
}

TEST (LockFreeQueue, StorageIsBoundedAndReusedAfterRelease)
{
    Queue queue (2);
    Entry a, b, c;

    EXPECT_TRUE (queue.push (&a));
    EXPECT_TRUE (queue.push (&b));
    EXPECT_FALSE (queue.push (&c)) << "a full queue refuses instead of allocating";

    EXPECT_EQ (popEntry (queue), &a);
    // Releasing a's node makes room for c, which then queues behind b.
    EXPECT_TRUE (queue.push (&c));
    EXPECT_EQ (popEntry (queue), &b);
    EXPECT_EQ (popEntry (queue), &c);
    EXPECT_EQ (popEntry (queue), nullptr);
}

TEST (LockFreeQueue, DestroyingWithQueuedEntriesLeavesPoppedOnesToTheirTaker)
{
    Entry one { 0, 1 }, two { 0, 2 }, three { 0, 3 };
    Entry* taken = nullptr;
    {
        Queue queue (3);
        queue.push (&one);
        queue.push (&two);
        queue.push (&three);
        // Only one entry is taken, so two and three are still queued when the queue goes out of
        // scope.
        taken = popEntry (queue);
    }
    // The popped pointer still refers to the test's own entry after the queue is gone.
    ASSERT_EQ (taken, &one);
    EXPECT_EQ (taken->sequence, 1);
}

// Several producers push while one consumer pops: every entry comes out exactly once, and each
// producer's entries come out in the order it pushed them. The storage is smaller than the
// total so nodes are recycled while producers race for them.
TEST (LockFreeQueue, ManyProducersOneConsumerKeepEveryEntryOnceInPerThreadOrder)
{
    constexpr int producers = 4;
    constexpr int perProducer = 20000;
    // With 256 nodes for 80000 entries, nodes must pass through release and reuse many times.
    Queue queue (256);

    std::vector<std::vector<Entry>> entries (producers, std::vector<Entry> (perProducer));
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&, p] {
            for (int i = 0; i < perProducer; ++i)
            {
                entries[(size_t) p][(size_t) i] = { p, i };
                // When the queue is full, the producer yields and retries rather than dropping the
                // entry.
                while (! queue.push (&entries[(size_t) p][(size_t) i]))
                    std::this_thread::yield();
            }
        });

    std::vector<int> nextExpected (producers, 0);
    int received = 0;

    // The consumer spins until every entry has arrived, so a lost entry would keep it looping.
    while (received < producers * perProducer)
    {
        if (auto* entry = popEntry (queue))
        {
            // Each producer's entries must arrive in sequence, although entries from different
            // producers may interleave in any way.
            ASSERT_EQ (entry->sequence, nextExpected[(size_t) entry->producer]) << "producer " << entry->producer;
            ++nextExpected[(size_t) entry->producer];
            ++received;
        }
    }

    for (auto& t : threads)
        t.join();

    // After every producer has finished, nothing extra is left in the queue.
    EXPECT_EQ (popEntry (queue), nullptr);
    for (int p = 0; p < producers; ++p)
        EXPECT_EQ (nextExpected[(size_t) p], perProducer);
}
