#include "AudioThreadGuard.h"
#include "EngineFixture.h"
#include "PluginSettings.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
using RealtimeTest = EngineFixture;

// Automation of every parameter on another thread, so that smoothers ramp and every kind of
// crossfade runs while the audio thread processes, slope changes included, with the analyzer
// feeding its block and raising change messages. Meanwhile this thread, the message thread, does its share until
// the audio thread is done. Returns what the audio thread allocated and locked.
AudioThreadGuard::Counts processWhileAutomating (JucePlugin& plugin, const std::function<void()>& messageThreadWork)
{
    std::atomic<bool> running { true };
    std::thread automation ([&] {
        std::mt19937 random (4);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        const int automated[] { Parameters::bypass, Parameters::volGain, Parameters::mode };
        while (running.load())
        {
            for (int band = 0; band < Parameters::numBands; ++band)
                for (int index : { Parameters::gain (band), Parameters::freq (band), Parameters::bw (band), Parameters::ena (band),
                                   Parameters::slope (band) })
                    plugin.getParameters()[index]->setValueNotifyingHost (value (random));
            for (int index : automated)
                plugin.getParameters()[index]->setValueNotifyingHost (value (random));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    AudioThreadGuard::Counts total;
    std::atomic<int> blocks { 0 };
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
                case 0: plugin.processBlock (floats, midi); break;
                case 1: plugin.processBlock (doubles, midi); break;
                default: plugin.processBlockBypassed (floats, midi); break;
            }
            const auto counts = AudioThreadGuard::end();
            total.allocations += counts.allocations;
            total.locks += counts.locks;
            ++blocks;
        }
    });

    while (blocks.load() < 600)
    {
        messageThreadWork();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    audio.join();
    running = false;
    automation.join();
    return total;
}
} // namespace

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

TEST_F (RealtimeTest, ProcessingNeitherAllocatesNorLocks)
{
    enableEveryBand (*plugin);
    prepare (48000, 3);
    ASSERT_TRUE (PluginSettings::isAnalyzerEnabled());

    const auto counts = processWhileAutomating (*plugin, [] {});
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.locks, 0);
}

// With the editor open, its timer drains the change queue and takes the peaks, and the spectrum
// step takes the analyzer's blocks, all on the message thread; the audio thread still neither
// allocates nor locks.
TEST_F (RealtimeTest, ProcessingWithTheEditorOpenNeitherAllocatesNorLocks)
{
    enableEveryBand (*plugin);
    prepare (48000, 3);
    ASSERT_TRUE (PluginSettings::isAnalyzerEnabled());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    auto& editorTimer = dynamic_cast<juce::MultiTimer&> (*editor);

    int ticks = 0;
    const auto counts = processWhileAutomating (*plugin, [&] {
        editorTimer.timerCallback (0);
        plugin->changeListenerCallback (plugin->algo.get());
        ++ticks;
    });

    plugin->editorBeingDeleted (editor.get());
    editor.reset();

    EXPECT_GT (ticks, 0);
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.locks, 0);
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
