#include "JucePlugin.h"

#include "FiniteParameter.h"
#include "PluginSettings.h"
#include "StateXml.h"

#include <cmath>

// The one engine file that knows the editor.
#include "BrevaneLookAndFeel.h"
#include "JuceEditor.h"

namespace
{
using BoolParameter = FiniteParameter<juce::AudioParameterBool>;
using IntParameter = FiniteParameter<juce::AudioParameterInt>;

int readSize (const char* key, const juce::String& fallback, int minimum, int maximum)
{
    const int stored = Parameters::parseLeadingInt (PluginSettings::getValue (key, fallback));
    return std::max (std::min (stored, maximum), minimum);
}
} // namespace

JucePlugin::JucePlugin()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
{
    // Made here so that its fonts exist before any editor; the editor installs it as the default
    // look-and-feel on the message thread.
    BrevaneLookAndFeel::getInstance();

    createParameters();
    listenToParameters();

    abBufferA = std::make_unique<SettingsSet> (getParameters().size());
    abBufferB = std::make_unique<SettingsSet> (getParameters().size());
    for (auto* parameter : getParameters())
    {
        abBufferA->set (parameter->getParameterIndex(), parameter->getValue());
        abBufferB->set (parameter->getParameterIndex(), parameter->getValue());
    }

    readEditorSize();
    analyzerBuffer = std::make_unique<AlignedBlock> (analyzerBlockSize);

    algo = std::make_unique<Algo> (*this);
    algo->addChangeListener (this);
}

JucePlugin::~JucePlugin()
{
    analyzerBuffer.reset();
    abBufferA.reset();
    abBufferB.reset();

    PluginSettings::setValue (PluginSettings::editorWidth, juce::String (editorWidth.load()));
    PluginSettings::setValue (PluginSettings::editorHeight, juce::String (editorHeight.load()));
    PluginSettings::deleteInstance();

    algo.reset();
}

template <typename Param>
Param* JucePlugin::add (std::unique_ptr<Param> parameter)
{
    auto* raw = parameter.get();
    addParameter (parameter.release());
    return raw;
}

void JucePlugin::createParameters()
{
    using namespace Parameters;

    bypassParam = add (std::make_unique<BoolParameter> (juce::ParameterID { "fxBypass" }, "Bypass", false));
    volGainParam = add (makeGain ("fxVolGain", "Output Gain"));

    for (int band = 0; band < numBands; ++band)
        gainParams[(size_t) band] = add (makeGain (bandID ("fxGain", band), bandName ("Gain C", band)));

    for (int band = 0; band < numBands; ++band)
        freqParams[(size_t) band] = add (makeFreq (band));

    for (int band = 0; band < numBands; ++band)
        bwParams[(size_t) band] = add (makeBW (band));

    for (int band = 0; band < numBands; ++band)
        slopeParams[(size_t) band] = add (std::make_unique<IntParameter> (
            juce::ParameterID { bandID ("fxSlope", band) }, bandName ("Slope C", band), 0, maxSlope, defaultSlope));

    for (int band = 0; band < numBands; ++band)
        enaParams[(size_t) band] = add (std::make_unique<BoolParameter> (
            juce::ParameterID { bandID ("fxEna", band) }, bandName ("ENA C", band), false));

    selectedBandParam = add (std::make_unique<IntParameter> (
        juce::ParameterID { "fxSelectedBand" }, "Selected Band", 0, numBands - 1, 0));
    modeParam = add (std::make_unique<IntParameter> (
        juce::ParameterID { "fxMode" }, "Processing Mode", 0, numModes - 1, 0));
    abParam = add (std::make_unique<BoolParameter> (juce::ParameterID { "fxEnaAB" }, "AB", false));

    // Read once per construction; a value outside 0..4 is passed on as read.
    const int upsamplingDefault = parseLeadingInt (PluginSettings::getValue (PluginSettings::defaultUpsampling, "4"));
    upsamplingParam = add (std::make_unique<IntParameter> (
        juce::ParameterID { "fxUpsampling" }, "Upsampling Factor", 0, automaticUpsampling, upsamplingDefault));

    resolParam = add (std::make_unique<IntParameter> (
        juce::ParameterID { "fxResol" }, "FFT Resolution", 0, 4, defaultResol));
}

// The engine registers after this, so JUCE (which calls the last registered listener first)
// lets it see every change before it is queued for the editor.
void JucePlugin::listenToParameters()
{
    using namespace Parameters;
    auto& parameters = getParameters();

    parameters[bypass]->addListener (this);
    parameters[volGain]->addListener (this);

    for (int band = 0; band < numBands; ++band)
        for (int index : { gain (band), freq (band), bw (band), slope (band), ena (band) })
            parameters[index]->addListener (this);

    for (int index : { selectedBand, mode, enaAB, upsampling, resol })
        parameters[index]->addListener (this);
}

void JucePlugin::readEditorSize()
{
    editorWidth = readSize (PluginSettings::editorWidth, juce::String (defaultEditorWidth), minEditorWidth, maxEditorWidth);
    editorHeight = readSize (PluginSettings::editorHeight, juce::String (defaultEditorHeight), minEditorHeight, maxEditorHeight);
}

const juce::String JucePlugin::getName() const { return JucePlugin_Name; }

void JucePlugin::prepareToPlay (double sampleRate, int)
{
    algo->prepareToPlay (sampleRate);
    preparedSampleRate.store (sampleRate, std::memory_order_release);
    prepareCount.fetch_add (1, std::memory_order_release);
}

void JucePlugin::releaseResources()
{
    clearPeaks();
    editorResetRequests.fetch_add (1, std::memory_order_release);
}

template <typename Sample>
void JucePlugin::process (juce::AudioBuffer<Sample>& buffer, bool bypassed)
{
    algo->process (buffer, bypassed);

    const int numSamples = buffer.getNumSamples();
    const int lastOutput = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = getTotalNumInputChannels(); channel < lastOutput; ++channel)
        buffer.clear (channel, 0, numSamples);
}

void JucePlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { process (buffer, false); }
void JucePlugin::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { process (buffer, false); }

// The host's bypass still runs upsampling and decimation, so the output keeps the latency.
void JucePlugin::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { process (buffer, true); }
void JucePlugin::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&) { process (buffer, true); }

void JucePlugin::reset() { clearPeaks(); }

juce::AudioProcessorEditor* JucePlugin::createEditor() { return new JuceEditor (*this); }

void JucePlugin::clearPeaks() noexcept
{
    for (auto& peak : peakHold)
        peak.store (0.0f);
}

void JucePlugin::getStateInformation (juce::MemoryBlock& destData) { copyXmlToBinary (*createStateXml(), destData); }

void JucePlugin::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes > 0)
        StateXml::applyBinary (*this, data, (size_t) sizeInBytes);
}

std::unique_ptr<juce::XmlElement> JucePlugin::createStateXml() const { return StateXml::create (*this); }
void JucePlugin::applyStateXml (const juce::XmlElement& state) { StateXml::apply (*this, state); }

void JucePlugin::setWithNotification (juce::AudioProcessorParameter& parameter, float normalised)
{
    if (std::isfinite (normalised))
        parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

void JucePlugin::switchSets (bool toSetA)
{
    auto& leaving = toSetA ? *abBufferB : *abBufferA;
    const auto& entering = toSetA ? *abBufferA : *abBufferB;

    for (auto* parameter : getParameters())
    {
        const int i = parameter->getParameterIndex();
        leaving.set (i, parameter->getValue());
        if (i != Parameters::enaAB)
            setWithNotification (*parameter, entering.get (i));
    }
}

// JUCE hands on the value it was given: a NaN left the parameter as it was, and an infinity
// stored an end of the range, which the editor must see.
void JucePlugin::parameterValueChanged (int parameterIndex, float newValue)
{
    if (std::isnan (newValue))
        return;

    parameterChangeQueue.push (parameterIndex, std::isinf (newValue) ? getParameters()[parameterIndex]->getValue() : newValue);
}

// The engine's note that a new analysis block is ready: the open editor's Graph takes its
// spectrum, and only then is the block handed back to the engine. A block stays ready while no
// editor of ours is open. A prepare the editor's tick has not taken yet is taken first: the
// block waiting is dropped and the spectrum goes back to the floor. Message thread.
void JucePlugin::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != algo.get())
        return;

    auto* editor = dynamic_cast<JuceEditor*> (getActiveEditor());
    if (editor == nullptr)
        return;

    if (takePrepare())
        editor->restartSpectrum();

    if (! analyzerBlockReady.load (std::memory_order_acquire))
        return;

    if (PluginSettings::isAnalyzerEnabled())
        editor->graph->analyseBlock (analyzerBuffer->get(), preparedSampleRate.load (std::memory_order_acquire));

    analyzerBlockReady.store (false, std::memory_order_release);
}

// While the flag is set the block is the message thread's, so it is cleared here before the
// flag hands it back; a clear flag leaves it to the engine, which fills it whole before setting it.
bool JucePlugin::takePrepare()
{
    const auto count = prepareCount.load (std::memory_order_acquire);
    if (count == takenPrepareCount)
        return false;

    takenPrepareCount = count;
    if (analyzerBlockReady.load (std::memory_order_acquire))
    {
        analyzerBuffer->clear();
        analyzerBlockReady.store (false, std::memory_order_release);
    }
    return true;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new JucePlugin(); }
