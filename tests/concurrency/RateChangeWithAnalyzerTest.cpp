#include "JuceEditor.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace
{
constexpr int blockSize = 256;

// A host's audio thread: noise through the processor, block after block, until it is stopped.
class AudioThread
{
public:
    explicit AudioThread (JucePlugin& plugin)
        : thread ([this, &plugin] {
              std::mt19937 generator (5);
              std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
              juce::AudioBuffer<float> buffer (2, blockSize);
              juce::MidiBuffer midi;
              while (! stopped.load())
              {
                  for (int ch = 0; ch < 2; ++ch)
                      for (int i = 0; i < blockSize; ++i)
                          buffer.setSample (ch, i, noise (generator));
                  plugin.processBlock (buffer, midi);
              }
          })
    {
    }

    ~AudioThread()
    {
        stopped = true;
        thread.join();
    }

private:
    std::atomic<bool> stopped { false };
    std::thread thread;
};

// Waits for the condition, for seconds at most.
bool waitFor (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

bool everyEntryIs (const double* spectrum, double level)
{
    return std::all_of (spectrum, spectrum + SpectrumAnalyzer::spectrumSize, [level] (double v) { return v == level; });
}
} // namespace

// A host changes the sample rate while the editor shows the analyzer: on its own thread it stops
// audio, releases, prepares at another rate and starts audio again, while this thread (JUCE's
// message thread) ticks the editor and runs the spectrum step. Nothing races (the
// ThreadSanitizer build checks), and after each prepare the spectrum starts again from the floor
// before it rises with the new audio.
TEST (RateChangeWithAnalyzer, PreparesOnTheHostsThreadNeitherRaceTheSpectrumNorLeaveItsOldContent)
{
    constexpr int rounds = 24;
    const double rates[] { 44100.0, 96000.0, 48000.0 };

    TempHome home;
    PluginSettings::setValue (PluginSettings::analyzerEnabled, "1");
    JucePlugin plugin;
    plugin.enableAllBuses();
    plugin.setPlayConfigDetails (2, 2, rates[2], blockSize);
    plugin.prepareToPlay (rates[2], blockSize);
    std::unique_ptr<JuceEditor> editor (dynamic_cast<JuceEditor*> (plugin.createEditorIfNeeded()));
    ASSERT_NE (editor, nullptr);

    // The host's count of prepares made; how far this thread has looked at the spectrum after
    // them; and the last prepare after which the spectrum rose above the floor again.
    std::atomic<int> prepared { 0 }, checked { 0 }, risen { -1 };
    std::atomic<bool> finished { false }, timedOut { false };

    std::thread host ([&] {
        for (int round = 0; round < rounds && ! timedOut; ++round)
        {
            {
                const AudioThread audio (plugin);
                if (! waitFor ([&] { return risen.load() == round; }))
                    timedOut = true;
            }
            plugin.releaseResources();
            plugin.prepareToPlay (rates[round % 3], blockSize);
            prepared = round + 1;
            if (! waitFor ([&] { return checked.load() == round + 1; }))
                timedOut = true;
        }
        finished = true;
    });

    const auto& analyzer = editor->graph->analyzer();
    int notAtFloor = 0;
    while (! finished.load())
    {
        const int preparedBefore = prepared.load();
        plugin.changeListenerCallback (plugin.algo.get());
        editor->timerCallback (JuceEditor::guiRefreshTimer);

        // The host holds audio back until the spectrum has been looked at after its prepare.
        if (preparedBefore != checked.load())
        {
            if (! everyEntryIs (analyzer.shownSpectrum(), SpectrumAnalyzer::floorLevel)
                || ! everyEntryIs (analyzer.currentSpectrum(), SpectrumAnalyzer::floorLevel))
                ++notAtFloor;
            checked = preparedBefore;
        }
        else if (*std::max_element (analyzer.shownSpectrum(), analyzer.shownSpectrum() + SpectrumAnalyzer::binCount) > -120.0)
        {
            risen = preparedBefore;
        }
        std::this_thread::yield();
    }
    host.join();

    EXPECT_FALSE (timedOut.load());
    EXPECT_EQ (checked.load(), rounds);
    EXPECT_EQ (notAtFloor, 0) << "after a prepare the spectrum starts again from " << SpectrumAnalyzer::floorLevel << " dB";

    plugin.editorBeingDeleted (editor.get());
}
