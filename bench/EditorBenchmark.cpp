// What one tick of the editor's 33 ms refresh timer costs the message thread at the largest window
// size when every parameter changed since the last tick, with the analyzer hidden and shown. Only
// the tick is timed; queueing the changes is not. Then one period with every band moving, spectrum
// step and repaint included, and the Graph's parts at that size: one band's curve, all seven, one
// spectrum step and one paint. The editor needs an X display (xvfb-run).
#include "JuceEditor.h"
#include "PluginSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace
{
void everyParameterChanged (benchmark::State& state)
{
    PluginSettings::setValue (PluginSettings::analyzerEnabled, state.range (0) != 0 ? "1" : "0");
    JucePlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    editor->setSize (JucePlugin::maxEditorWidth, JucePlugin::maxEditorHeight);
    auto& timer = dynamic_cast<juce::MultiTimer&> (*editor);

    // Two sets of values, taken in turn, so that every control and band really changes.
    const int count = plugin.getParameters().size();
    bool flip = false;

    for (auto _ : state)
    {
        flip = ! flip;
        for (int index = 0; index < count; ++index)
            plugin.parameterChangeQueue.push (index, flip ? 0.3f : 0.7f);

        const auto start = std::chrono::steady_clock::now();
        timer.timerCallback (JuceEditor::guiRefreshTimer);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }

    plugin.editorBeingDeleted (editor.get());
}

BENCHMARK (everyParameterChanged)->ArgName ("analyzer")->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMicrosecond);

// An editor at the largest size with every band on and boosting or cutting, its processor
// prepared at 48 kHz, and the analyzer shown.
struct LargestEditor
{
    JucePlugin plugin;
    std::unique_ptr<JuceEditor> editor;

    LargestEditor()
    {
        PluginSettings::setValue (PluginSettings::analyzerEnabled, "1");
        const float gains[] { 0, 6, -9, 12, -4, 6, 0 };
        for (size_t b = 0; b < 7; ++b)
        {
            plugin.gainParams[b]->setValueNotifyingHost (plugin.gainParams[b]->convertTo0to1 (gains[b]));
            plugin.enaParams[b]->setValueNotifyingHost (1.0f);
        }
        plugin.prepareToPlay (48000.0, 512);
        editor.reset (dynamic_cast<JuceEditor*> (plugin.createEditorIfNeeded()));
        editor->setSize (JucePlugin::maxEditorWidth, JucePlugin::maxEditorHeight);
        editor->timerCallback (JuceEditor::guiRefreshTimer);
    }

    ~LargestEditor() { plugin.editorBeingDeleted (editor.get()); }

    Graph& graph() { return *editor->graph; }
};

std::vector<double> noiseBlock()
{
    std::mt19937 generator (5);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    std::vector<double> block (SpectrumAnalyzer::blockSize);
    for (auto& sample : block)
        sample = noise (generator);
    return block;
}

void oneBandCurve (benchmark::State& state)
{
    LargestEditor e;
    for (auto _ : state)
    {
        e.graph().updateBandPrototype (3);
        e.graph().updateCurve (3);
    }
}

void allBandsCurve (benchmark::State& state)
{
    LargestEditor e;
    for (auto _ : state)
    {
        e.graph().updateBandPrototype (Graph::allBands);
        e.graph().updateCurve (Graph::allBands);
    }
}

// Window, FFT, power, dB and smoothing of one analysis block; copying the block in is not timed.
void spectrumStep (benchmark::State& state)
{
    LargestEditor e;
    const auto source = noiseBlock();
    auto block = source;
    for (auto _ : state)
    {
        std::copy (source.begin(), source.end(), block.begin());
        const auto start = std::chrono::steady_clock::now();
        e.graph().analyseBlock (block.data(), 48000.0);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}

// What the repaint after a tick costs: grid image, spectrum, curve and handles into an image.
void graphPaint (benchmark::State& state)
{
    LargestEditor e;
    auto block = noiseBlock();
    e.graph().analyseBlock (block.data(), 48000.0);
    e.graph().updateAnalyzerPath();
    e.graph().mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0, 0,
                                            &e.graph(), &e.graph(), juce::Time(), {}, juce::Time(), 1, false));
    juce::Image image (juce::Image::ARGB, e.graph().getWidth(), e.graph().getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        e.graph().paintEntireComponent (g, false);
    }
}

// One 33 ms period of message-thread work with the analyzer shown and all seven bands moving: the
// spectrum step on a new block, the tick that takes in 35 band changes, and the Graph's repaint.
void periodWithEveryBandMoving (benchmark::State& state)
{
    LargestEditor e;
    const auto source = noiseBlock();
    juce::Image image (juce::Image::ARGB, e.graph().getWidth(), e.graph().getHeight(), true);
    bool flip = false;

    for (auto _ : state)
    {
        flip = ! flip;
        for (int index = Parameters::firstGain; index < Parameters::firstEna; ++index)
            e.plugin.parameterChangeQueue.push (index, flip ? 0.3f : 0.7f);
        std::copy (source.begin(), source.end(), e.plugin.analyzerBuffer->get());
        e.plugin.analyzerBlockReady = true;

        const auto start = std::chrono::steady_clock::now();
        e.plugin.changeListenerCallback (e.plugin.algo.get());
        e.editor->timerCallback (JuceEditor::guiRefreshTimer);
        {
            juce::Graphics g (image);
            e.graph().paintEntireComponent (g, false);
        }
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK (periodWithEveryBandMoving)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (oneBandCurve)->Unit (benchmark::kMicrosecond);
BENCHMARK (allBandsCurve)->Unit (benchmark::kMicrosecond);
BENCHMARK (spectrumStep)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (graphPaint)->Unit (benchmark::kMicrosecond);
} // namespace
