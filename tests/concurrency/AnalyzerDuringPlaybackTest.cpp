#include "JuceEditor.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

// The analysis block passes between the audio thread, which fills it and sets the ready flag,
// and the message thread, whose spectrum step reads it and clears the flag, while editors open
// and close. The audio thread never waits, and every spectrum taken is finite.
TEST (AnalyzerDuringPlayback, TheBlockPassesBetweenAudioAndEditorsThatOpenAndClose)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    TempHome home;
    PluginSettings::setValue (PluginSettings::analyzerEnabled, "1");
    JucePlugin plugin;
    plugin.enableAllBuses();
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        std::mt19937 generator (3);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, noise (generator));
            plugin.processBlock (buffer, midi);
            ++blocks;
        }
    });

    // This thread is JUCE's message thread: the spectrum step and the editor's ticks run here.
    int spectra = 0;
    for (int round = 0; round < 8; ++round)
    {
        std::unique_ptr<JuceEditor> editor (dynamic_cast<JuceEditor*> (plugin.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        const int blocksBefore = blocks.load();

        for (int step = 0; step < 40; ++step)
        {
            if (plugin.analyzerBlockReady.load())
                ++spectra;
            plugin.changeListenerCallback (plugin.algo.get());
            editor->timerCallback (JuceEditor::guiRefreshTimer);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        EXPECT_GT (blocks.load(), blocksBefore) << "audio kept running beside the editor";
        for (int k = 0; k <= SpectrumAnalyzer::binCount; ++k)
            ASSERT_TRUE (std::isfinite (editor->graph->analyzer().shownSpectrum()[k]));

        plugin.editorBeingDeleted (editor.get());
        editor.reset();

        // Without an editor the step leaves the block to wait.
        plugin.changeListenerCallback (plugin.algo.get());
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    stop = true;
    audio.join();
    plugin.releaseResources();

    EXPECT_GT (spectra, 8) << "spectra were taken while editors were open";
}
