// What one tick of the editor's 33 ms refresh timer costs the message thread at the largest window
// size when every parameter changed since the last tick, with the analyzer hidden and shown. Only
// the tick is timed; queueing the changes is not. The editor needs an X display (xvfb-run).
#include "JuceEditor.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <benchmark/benchmark.h>

#include <chrono>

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
} // namespace

int main (int argc, char** argv)
{
    TempHome home; // the preferences store stays out of the real home
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
