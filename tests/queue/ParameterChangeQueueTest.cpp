#include "ParameterChangeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Changes = std::vector<std::pair<int, float>>;

Changes drainAll (ParameterChangeQueue& queue)
{
    Changes changes;
    queue.drain ([&] (int index, float value) { changes.emplace_back (index, value); });
    return changes;
}

std::map<int, float> latestValues (const Changes& changes)
{
    std::map<int, float> latest;
    for (auto [index, value] : changes)
        latest[index] = value;
    return latest;
}
} // namespace

TEST (ParameterChangeQueue, TenChangesOfOneParameterGiveTenEntriesInOrder)
{
    ParameterChangeQueue queue (42);
    for (int i = 0; i < 10; ++i)
        queue.push (5, (float) i / 10.0f);

    const auto changes = drainAll (queue);
    ASSERT_EQ (changes.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (changes[(size_t) i], std::make_pair (5, (float) i / 10.0f));
    EXPECT_TRUE (drainAll (queue).empty());
}

TEST (ParameterChangeQueue, AThousandChangesWithNobodyDrainingAreAllThere)
{
    ParameterChangeQueue queue (42);
    for (int i = 0; i < 1000; ++i)
        queue.push (i % 42, (float) i / 1000.0f);

    const auto changes = drainAll (queue);
    ASSERT_EQ (changes.size(), 1000u);
    EXPECT_EQ (latestValues (changes)[41], 965.0f / 1000.0f) << "the last of 0..999 with i % 42 == 41";
}

// Past its storage the queue stops growing, yet the consumer still ends with the latest value of
// every parameter, and the values that overflowed never overtake a later queued one.
TEST (ParameterChangeQueue, OverflowKeepsTheLatestValueOfEveryParameter)
{
    ParameterChangeQueue queue (42, 16);

    std::map<int, float> pushed;
    for (int i = 0; i < 5000; ++i)
    {
        queue.push (i % 42, (float) i);
        pushed[i % 42] = (float) i;
    }

    auto changes = drainAll (queue);
    EXPECT_LE (changes.size(), 16u + 42u);
    EXPECT_EQ (latestValues (changes), pushed);

    // After the drain the storage is free again and new changes queue normally.
    queue.push (3, 0.25f);
    queue.push (3, 0.75f);
    changes = drainAll (queue);
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_EQ (changes.back(), std::make_pair (3, 0.75f));
}

// The audio thread (or any host thread) pushes while the editor's timer drains; whatever the
// interleaving, the last value the consumer records for each parameter is the last one pushed.
TEST (ParameterChangeQueue, ConcurrentProducersAndADrainingConsumerEndOnTheLatestValues)
{
    constexpr int producers = 3;
    constexpr int perProducer = 30000;
    ParameterChangeQueue queue (42, 64);
    std::atomic<int> running { producers };
    std::map<int, float> recorded;

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&, p] {
            // Each producer owns its own parameters, so "latest" is well defined per index.
            for (int i = 0; i < perProducer; ++i)
                queue.push (p * 14 + i % 14, (float) i);
            --running;
        });

    while (running.load() > 0)
        queue.drain ([&] (int index, float value) { recorded[index] = value; });

    for (auto& t : threads)
        t.join();
    queue.drain ([&] (int index, float value) { recorded[index] = value; });

    ASSERT_EQ (recorded.size(), 42u);
    for (int p = 0; p < producers; ++p)
        for (int k = 0; k < 14; ++k)
        {
            int last = perProducer - 1;
            while (last % 14 != k)
                --last;
            EXPECT_EQ (recorded[p * 14 + k], (float) last) << p * 14 + k;
        }
}
