#include "AudioThreadGuard.h"
#include "EngineFixture.h"
#include "PluginSettings.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace
{
using RealtimeTest = EngineFixture;
}

TEST_F (RealtimeTest, TheGuardSeesAllocationsAndLocks)
{
    std::mutex mutex;
    AudioThreadGuard::begin();
    int* volatile heap = new int (3);
    delete heap;
    mutex.lock();
    mutex.unlock();
    const auto counts = AudioThreadGuard::end();

    EXPECT_EQ (counts.allocations, 1);
    EXPECT_EQ (counts.locks, 1);
}

// Automation of everything but the slopes on another thread, so that smoothers ramp and every
// kind of crossfade runs while the audio thread processes, with the analyzer feeding its block
// and raising change messages. Not one allocation or lock on the audio thread.
TEST_F (RealtimeTest, ProcessingNeitherAllocatesNorLocks)
{
    enableEveryBand (*plugin);
    prepare (48000, 3);
    ASSERT_TRUE (PluginSettings::isAnalyzerEnabled());

    std::atomic<bool> running { true };
    std::thread automation ([&] {
        std::mt19937 random (4);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        const int automated[] { Parameters::bypass, Parameters::volGain, Parameters::mode };
        while (running.load())
        {
            for (int band = 0; band < Parameters::numBands; ++band)
                for (int index : { Parameters::gain (band), Parameters::freq (band), Parameters::bw (band), Parameters::ena (band) })
                    plugin->getParameters()[index]->setValueNotifyingHost (value (random));
            for (int index : automated)
                plugin->getParameters()[index]->setValueNotifyingHost (value (random));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    AudioThreadGuard::Counts total;
    int blocks = 0;
    std::thread audio ([&] {
        juce::AudioBuffer<float> floats (2, 256);
        juce::AudioBuffer<double> doubles (2, 256);
        juce::MidiBuffer midi;
        for (int i = 0; i < 600; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 256; ++n)
                {
                    floats.setSample (ch, n, 0.1f * std::sin ((float) (i * 256 + n) * 0.05f));
                    doubles.setSample (ch, n, floats.getSample (ch, n));
                }

            AudioThreadGuard::begin();
            switch (i % 3)
            {
                case 0: plugin->processBlock (floats, midi); break;
                case 1: plugin->processBlock (doubles, midi); break;
                default: plugin->processBlockBypassed (floats, midi); break;
            }
            const auto counts = AudioThreadGuard::end();
            total.allocations += counts.allocations;
            total.locks += counts.locks;
            ++blocks;
        }
    });

    audio.join();
    running = false;
    automation.join();

    EXPECT_EQ (blocks, 600);
    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.locks, 0);
}

// Clearing the state after an overflow happens on the audio thread too.
TEST_F (RealtimeTest, DroppingNonFiniteStateNeitherAllocatesNorLocks)
{
    enableEveryBand (*plugin);
    prepare (48000, 3);

    juce::AudioBuffer<double> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    buffer.setSample (0, 10, std::numeric_limits<double>::max());

    AudioThreadGuard::begin();
    plugin->processBlock (buffer, midi);
    const auto counts = AudioThreadGuard::end();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.locks, 0);
    ASSERT_FALSE (std::isfinite (buffer.getSample (0, 10 + plugin->getLatencySamples()))) << "the block overflows";

    buffer.clear();
    buffer.setSample (0, 0, 1.0);
    plugin->processBlock (buffer, midi);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << "the state was cleared";
}
