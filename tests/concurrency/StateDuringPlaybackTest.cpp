#include "JucePlugin.h"
#include "StateFixtures.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// Every parameter's plain value and both sets as one state leaves them.
struct Values
{
    std::vector<float> plain, setA, setB;

    explicit Values (JucePlugin& plugin)
    {
        for (auto* p : plugin.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            plain.push_back (ranged->convertFrom0to1 (ranged->getValue()));
        }

        const StateSnapshot snapshot (plugin);
        setA = snapshot.setA;
        setB = snapshot.setB;
    }
};

bool isOneOf (float value, float a, float b) { return value == a || value == b; }
} // namespace

// The host may load a state on its own thread while the audio thread processes. Each value is
// then either the old one or the new one, never a mixture, and the audio thread keeps running.
TEST (StateDuringPlayback, LoadingStatesWhileAudioRunsNeitherTearsValuesNorHoldsUpTheAudio)
{
    TempHome home;
    JucePlugin plugin;

    changeEverything (plugin, 1);
    const auto firstState = stateOf (plugin);
    changeEverything (plugin, 2);
    const auto secondState = stateOf (plugin);

    plugin.setStateInformation (secondState.getData(), (int) secondState.getSize());
    const Values second (plugin);
    plugin.setStateInformation (firstState.getData(), (int) firstState.getSize());
    const Values first (plugin);

    plugin.enableAllBuses();
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, tornParameters { 0 }, tornSets { 0 }, badChanges { 0 };

    // Every parameter, read on the audio thread in the middle of loads.
    auto readParameters = [&]
    {
        auto& params = plugin.getParameters();
        for (int i = 0; i < params.size(); ++i)
        {
            auto* ranged = static_cast<juce::RangedAudioParameter*> (params[i]);
            if (! isOneOf (ranged->convertFrom0to1 (ranged->getValue()), first.plain[(size_t) i], second.plain[(size_t) i]))
                ++tornParameters;
        }
    };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int n = 0; ! stop.load(); ++n)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.01f * (float) (n * blockSize + i)));

            plugin.processBlock (buffer, midi);
            readParameters();
            ++blocks;
        }
    });

    // The editor's side: drains the change queue and reads the sets, as its timer does.
    std::thread editor ([&]
    {
        while (! stop.load())
        {
            plugin.parameterChangeQueue.drain ([&] (int index, float value)
            {
                if (index < 0 || index >= Parameters::count || value < 0.0f || value > 1.0f)
                    ++badChanges;
            });

            for (int i = 0; i < Parameters::count; ++i)
                if (! isOneOf (plugin.abBufferA->get (i), first.setA[(size_t) i], second.setA[(size_t) i])
                    || ! isOneOf (plugin.abBufferB->get (i), first.setB[(size_t) i], second.setB[(size_t) i]))
                    ++tornSets;

            std::this_thread::yield();
        }
    });

    while (blocks.load() == 0)
        std::this_thread::yield();

    // Loads keep coming until the audio thread has run many blocks alongside them.
    const int blocksBefore = blocks.load();
    int loads = 0;
    for (; loads < 20000 && (loads < 20 || blocks.load() - blocksBefore < 50); ++loads)
    {
        const auto& state = loads % 2 == 0 ? secondState : firstState;
        plugin.setStateInformation (state.getData(), (int) state.getSize());

        if (loads % 8 == 0)
            stateOf (plugin);
    }

    const int blocksDuringLoads = blocks.load() - blocksBefore;
    stop = true;
    audio.join();
    editor.join();

    EXPECT_GE (blocksDuringLoads, 50);
    EXPECT_EQ (tornParameters.load(), 0);
    EXPECT_EQ (tornSets.load(), 0);
    EXPECT_EQ (badChanges.load(), 0);

    // The last load wins.
    const Values last (plugin);
    const auto& expected = loads % 2 == 1 ? second : first;
    EXPECT_EQ (last.plain, expected.plain);
    EXPECT_EQ (last.setA, expected.setA);
    EXPECT_EQ (last.setB, expected.setB);

    plugin.releaseResources();
}
