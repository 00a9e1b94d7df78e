#include "JuceEditor.h"

#include "PluginSettings.h"

#include <cmath>

namespace
{
constexpr int bandGroupSize = Parameters::firstEna + Parameters::numBands - Parameters::firstGain;

// The band of a band parameter (gain, frequency, bandwidth, slope or switch), else -1.
int bandOfParameter (int index)
{
    const int offset = index - Parameters::firstGain;
    return offset >= 0 && offset < bandGroupSize ? offset % Parameters::numBands : -1;
}

// A value a control may show: a non-finite one stands for the parameter's default.
float usableValue (const juce::RangedAudioParameter& parameter, float normalised)
{
    return std::isfinite (normalised) ? juce::jlimit (0.0f, 1.0f, normalised) : parameter.getDefaultValue();
}

void setAllVisible (std::initializer_list<juce::Component*> components, bool visible)
{
    for (auto* component : components)
        component->setVisible (visible);
}

void setAllEnabled (std::initializer_list<juce::Component*> components, bool enabled)
{
    for (auto* component : components)
        component->setEnabled (enabled);
}
} // namespace

void JuceEditor::storeParameterValue (int index, float normalisedValue)
{
    if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (plugin().getParameters()[index]))
        values.store (index, parameter->convertFrom0to1 (usableValue (*parameter, normalisedValue)));
}

void JuceEditor::timerCallback (int timerID)
{
    if (timerID != guiRefreshTimer)
        return;

    handleResetRequests();
    updateMeters();
    refreshAnalyzer();
    takePendingValues();
    const bool analyzerShown = PluginSettings::isAnalyzerEnabled();
    applyChanges (storePendingValues(), analyzerShown);
}

// A release of the processor's resources since the last tick empties the meters and the
// spectrum; a prepare, the spectrum.
void JuceEditor::handleResetRequests()
{
    const bool prepared = plugin().takePrepare();
    const auto requests = plugin().editorResetRequests.load (std::memory_order_acquire);
    const bool released = requests != handledResetRequests;
    handledResetRequests = requests;

    if (released)
    {
        levelMeterLeft->reset();
        levelMeterRight->reset();
    }

    if (released || prepared)
        restartSpectrum();
}

void JuceEditor::restartSpectrum()
{
    if (PluginSettings::isAnalyzerEnabled())
        graph->resetSpectrum();
}

// The newest queued value of each parameter, or -1 for none. Values are made usable here, so
// that a NaN counts as a change (of its default) rather than as nothing pending.
void JuceEditor::takePendingValues()
{
    pendingValues.fill (-1.0f);
    const auto& parameters = plugin().getParameters();

    plugin().parameterChangeQueue.drain ([this, &parameters] (int index, float value) {
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]))
            pendingValues.setUnchecked (index, usableValue (*parameter, value));
    });
}

// Changes of one band recompute that band; changes of several recompute all.
void JuceEditor::TickChanges::bandChanged (int band) noexcept
{
    bandTarget = bandTarget == noBand || bandTarget == band ? band : Graph::allBands;
}

JuceEditor::TickChanges JuceEditor::storePendingValues()
{
    TickChanges changes;

    for (int index = 0; index < pendingValues.size(); ++index)
    {
        const float value = pendingValues.getUnchecked (index);
        if (value <= -1.0f)
            continue; // nothing queued

        storeParameterValue (index, value);
        changes.controlsChanged = true;

        if (const int band = bandOfParameter (index); band >= 0)
        {
            changes.prototypeChanged = changes.curveChanged = true;
            changes.bandChanged (band);
        }
        else if (index == Parameters::resol)
        {
            changes.gridChanged = changes.curveChanged = true;
        }
        else if (index == Parameters::mode) // recolours the curve; with band changes, all bands are redone
        {
            changes.bandTarget = Graph::allBands;
            changes.colourChanged = true;
        }
    }

    return changes;
}

// A zoom change alone keeps the target at noBand: the curve is rebuilt from the bands' arrays as
// they are. A mode change alone only recolours the curve, which a repaint does.
void JuceEditor::applyChanges (const TickChanges& changes, bool analyzerShown)
{
    if (changes.controlsChanged)
        updateControls();

    if (changes.gridChanged)
        graph->renderBackground();

    if (changes.prototypeChanged)
        graph->updateBandPrototype (changes.bandTarget);

    if (changes.prototypeChanged || changes.curveChanged)
        graph->updateCurve (changes.bandTarget);

    if (changes.prototypeChanged || changes.curveChanged || changes.colourChanged || analyzerShown)
        graph->repaint();
}

//==============================================================================
void JuceEditor::updateControls()
{
    const int band = values.selectedBand;
    bandSelectButtons[(size_t) band]->setToggleState (true, juce::dontSendNotification);
    updateBandControls (band);
    showBandKindControls();

    for (size_t b = 0; b < filterButtons.size(); ++b)
        filterButtons[b]->setToggleState (values.bandEnabled[b], juce::dontSendNotification);

    bypassButton->setToggleState (values.bypassOn, juce::dontSendNotification);
    abButton->setToggleState (values.abState, juce::dontSendNotification);
    abButton->setButtonText (abButton->getToggleState() ? "Set B" : "Set A");

    modeButton->setButtonText ("Process " + juce::String (Parameters::modeNames[values.modeIndex]));

    outputSlider->setValue (plugin().volGainParam->convertTo0to1 (values.outputGain), juce::dontSendNotification);

    // While the About box is in front, every other control stays dimmed and disabled.
    if (aboutDialog->isVisible())
        setOtherChildrenActive (false);
}

// The band sliders show the selected band's values, as their parameters' normalised values.
void JuceEditor::updateBandControls (int band)
{
    const auto b = (size_t) band;
    auto& p = plugin();
    const auto show = [] (juce::Slider& slider, const juce::RangedAudioParameter& parameter, double value) {
        slider.setValue (parameter.convertTo0to1 ((float) value), juce::dontSendNotification);
    };

    show (*gainSlider, *p.gainParams[b], values.bandGain[b]);
    show (*freqSlider, *p.freqParams[b], values.bandFreq[b]);
    show (*bwSlider, *p.bwParams[b], values.bandBW[b]);
    show (*slopeSlider, *p.slopeParams[b], values.bandSlope[b]);
}

// A cut band has a slope instead of a bandwidth and no gain; a shelf has neither a bandwidth nor a
// slope to set.
void JuceEditor::showBandKindControls()
{
    const auto selected = [this] (int band) { return bandSelectButtons[(size_t) band]->getToggleState(); };
    const bool cutSelected = selected (0) || selected (Parameters::numBands - 1);
    const bool shelfSelected = selected (1) || selected (Parameters::numBands - 2);

    bwLabel->setText (cutSelected ? "Slope" : "BW", juce::dontSendNotification);
    bwLabel->setEnabled (cutSelected || ! shelfSelected);
    setAllVisible ({ bwSlider.get(), bwUpButton.get(), bwDownButton.get() }, ! cutSelected);
    if (! cutSelected)
        setAllEnabled ({ bwSlider.get(), bwUpButton.get(), bwDownButton.get() }, ! shelfSelected);

    setAllVisible ({ slopeSlider.get(), slopeUpButton.get(), slopeDownButton.get() }, cutSelected);
    setAllEnabled ({ gainLabel.get(), gainSlider.get(), gainUpButton.get(), gainDownButton.get() }, ! cutSelected);
}

// The processor's prepare only records its rate; the analyzer's factors and bin width follow it
// here, before the path is drawn from them.
void JuceEditor::refreshAnalyzer()
{
    if (! PluginSettings::isAnalyzerEnabled())
        return;

    graph->setAnalyzerSampleRate (plugin().preparedSampleRate.load (std::memory_order_acquire));
    graph->updateAnalyzerPath();
}

//==============================================================================
// Each peak is taken and cleared in one step, so a peak the audio thread raises meanwhile waits
// for the next update instead of being lost. The right value is taken only with a new left one:
// the audio thread raises left first.
void JuceEditor::updateMeters()
{
    auto& peaks = plugin().peakHold;
    const float left = peaks[0].exchange (-1.0f);
    const float right = left >= 0.0f ? peaks[1].exchange (-1.0f) : -1.0f;

    if (left > 1.0f)
        clipIndicatorLeft->setLit (true);
    if (right > 1.0f)
        clipIndicatorRight->setLit (true);

    if (clipIndicatorLeft->wasClicked || clipIndicatorRight->wasClicked)
    {
        clipIndicatorLeft->setLit (false);
        clipIndicatorRight->setLit (false);
    }

    if (left >= 0.0f)
        showMeterPeaks (left, right);
    else
        letIdleMetersFall();
}

void JuceEditor::showMeterPeaks (float left, float right)
{
    levelMeterLeft->setLevel (LevelMeter::levelFromPeak (left));
    if (right >= 0.0f)
        levelMeterRight->setLevel (LevelMeter::levelFromPeak (right));
    meterIdleTicks = 0;
}

// Without new peaks for longer than two blocks the meters fall; an unprepared processor counts as
// 1024-sample blocks at 44.1 kHz.
void JuceEditor::letIdleMetersFall()
{
    const int block = plugin().getBlockSize() != 0 ? plugin().getBlockSize() : 1024;
    const double rate = plugin().getSampleRate() != 0.0 ? plugin().getSampleRate() : 44100.0;
    const int limitMs = 2 * (int) ((double) block * 1000.0 / rate + 0.5);

    if (meterIdleTicks * guiRefreshMs > limitMs)
    {
        levelMeterLeft->setLevel (0.0f);
        levelMeterRight->setLevel (0.0f);
    }
    else
    {
        ++meterIdleTicks;
    }
}
