#pragma once

#include "AlignedBlock.h"
#include "Algo.h"
#include "ParameterChangeQueue.h"
#include "Parameters.h"
#include "SettingsSet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// The processor the host talks to: owns the parameters, the settings sets A and B, the change
// queue for the editor and the analyzer block, and keeps the peak levels and the editor size.
class JucePlugin : public juce::AudioProcessor,
                   public juce::AudioProcessorParameter::Listener,
                   public juce::ChangeListener
{
public:
    // The engine copies its whole ring into analyzerBuffer, so the two sizes are one.
    static constexpr int analyzerBlockSize = Algo::analyzerRingSize;

    JucePlugin();
    ~JucePlugin() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;

    // Message thread.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // The host's thread that saves or restores; may run while audio is processed.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The state element (tag, every parameter, both sets) and its reader; the reader does not
    // test the tag, each caller does. Used by the state calls and the settings files.
    std::unique_ptr<juce::XmlElement> createStateXml() const;
    void applyStateXml (const juce::XmlElement& state);

    // Every edit goes through here, so neither the engine nor the host ever sees a NaN or a
    // normalised value outside 0..1, whatever a settings set or a message holds.
    static void setWithNotification (juce::AudioProcessorParameter& parameter, float normalised);

    // Message thread: what a click on the A/B switch does to the sets. Stores the live values into
    // the set being left and applies the other set to every parameter but the switch itself, the
    // selected band, zoom and bypass included.
    void switchSets (bool toSetA);

    // Any thread; never blocks or allocates.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // Message thread.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Editor size in pixels, kept across editor openings and stored in the preferences; never
    // outside these limits.
    static constexpr int minEditorWidth = 600, maxEditorWidth = 1024, defaultEditorWidth = 642;
    static constexpr int minEditorHeight = 345, maxEditorHeight = 590, defaultEditorHeight = 370;
    std::atomic<int> editorWidth { 0 };
    std::atomic<int> editorHeight { 0 };

    // Raised by every release of resources; an open editor resets its meters and spectrum at its
    // next tick when it sees the count move. The host may release on any thread, where an editor
    // must not be touched.
    std::atomic<uint32_t> editorResetRequests { 0 };

    // The sample rate of the last prepare, 0 before the first. The open editor's analyzer follows
    // it from the message thread; prepare itself never touches an editor.
    std::atomic<double> preparedSampleRate { 0.0 };

    // Raised by every prepare, which touches neither the analysis block nor its flag: the spectrum
    // step may be reading the block on the message thread meanwhile.
    std::atomic<uint32_t> prepareCount { 0 };

    // Message thread. True once after one or more prepares; a block still waiting then, made
    // before the prepare or too soon after it to tell (the engine's first block after a prepare
    // is its emptied ring), is cleared and handed back to the engine. The open editor's tick and
    // the spectrum step call it, whichever comes first; with no editor open a block keeps waiting.
    bool takePrepare();

    juce::AudioParameterBool* bypassParam = nullptr;
    juce::AudioParameterInt* modeParam = nullptr;
    std::array<juce::AudioParameterFloat*, Parameters::numBands> gainParams {};
    std::array<juce::AudioParameterFloat*, Parameters::numBands> freqParams {};
    std::array<juce::AudioParameterFloat*, Parameters::numBands> bwParams {};
    std::array<juce::AudioParameterInt*, Parameters::numBands> slopeParams {};
    std::array<juce::AudioParameterBool*, Parameters::numBands> enaParams {};
    juce::AudioParameterFloat* volGainParam = nullptr;
    juce::AudioParameterBool* abParam = nullptr;
    juce::AudioParameterInt* resolParam = nullptr;
    juce::AudioParameterInt* upsamplingParam = nullptr;
    juce::AudioParameterInt* selectedBandParam = nullptr;

    // Per output channel the largest absolute output sample since it was last cleared.
    std::array<std::atomic<float>, 2> peakHold {};

    std::unique_ptr<AlignedBlock> analyzerBuffer;
    std::unique_ptr<SettingsSet> abBufferA;
    std::unique_ptr<SettingsSet> abBufferB;

    // Set (release) by the engine once analyzerBuffer holds a new block; cleared (release) by the
    // spectrum step, or after a prepare by takePrepare.
    std::atomic<bool> analyzerBlockReady { false };

    // Filled on any thread, drained by the editor's timer.
    ParameterChangeQueue parameterChangeQueue { Parameters::count };

    // The filter engine; created last in the constructor, deleted after the preferences store.
    std::unique_ptr<Algo> algo;

private:
    uint32_t takenPrepareCount = 0; // message thread only

    void createParameters();
    void listenToParameters();
    void readEditorSize();
    void clearPeaks() noexcept;

    template <typename Param>
    Param* add (std::unique_ptr<Param> parameter);

    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, bool bypassed);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JucePlugin)
};
