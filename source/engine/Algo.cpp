#include "Algo.h"

#include "JucePlugin.h"

#include <algorithm>
#include <cmath>

Algo::Algo (JucePlugin& owner) : processor (owner), sampleRate (owner.getSampleRate())
{
    analyzerRing.clear();
    processor.analyzerBlockReady.store (false, std::memory_order_release);

    for (auto* parameter : listenedParameters())
        parameter->addListener (this);

    feedbackFilter = std::make_unique<BrevaneIIRFilter> (1);
    for (auto& filter : filters)
        filter = std::make_unique<BrevaneIIRFilter> (1);

    // A slope change copies a band's filters here, on the audio thread, without allocating.
    for (auto& filter : previous)
    {
        filter = std::make_unique<BrevaneIIRFilter> (1);
        filter->clearState();
    }

    for (auto& set : bandCoefficients)
        set = std::make_unique<CoefficientSet>();
    feedbackCoefficients = std::make_unique<CoefficientSet>();

    for (int band = 0; band < numBands; ++band)
        lastSlope[(size_t) band] = processor.slopeParams[(size_t) band]->get();

    // Without a sample rate the designs are unusable, but the latency is reported already.
    prepare();
}

Algo::~Algo()
{
    for (auto* parameter : listenedParameters())
        parameter->removeListener (this);
}

// In the order the engine registers: output gain, each band's gain, frequency and bandwidth,
// then the upsampling setting.
std::array<juce::AudioProcessorParameter*, 3 * Algo::numBands + 2> Algo::listenedParameters() const
{
    std::array<juce::AudioProcessorParameter*, 3 * numBands + 2> parameters {};
    size_t i = 0;
    parameters[i++] = processor.volGainParam;
    for (size_t band = 0; band < (size_t) numBands; ++band)
    {
        parameters[i++] = processor.gainParams[band];
        parameters[i++] = processor.freqParams[band];
        parameters[i++] = processor.bwParams[band];
    }
    parameters[i] = processor.upsamplingParam;
    return parameters;
}

void Algo::parameterValueChanged (int parameterIndex, float)
{
    uint32_t bit = 0;

    for (int band = 0; band < numBands && bit == 0; ++band)
    {
        if (parameterIndex == Parameters::gain (band))
            bit = isInnerBand (band) ? gainBit (band) : 0;
        else if (parameterIndex == Parameters::freq (band))
            bit = frequencyBit (band);
        else if (parameterIndex == Parameters::bw (band))
            bit = bandwidthBit (band);
    }

    if (parameterIndex == Parameters::volGain)
        bit = outputGainBit;

    // A new upsampling setting waits for the next prepare; nothing to hand over.
    if (bit != 0)
        pendingTargets.fetch_or (bit, std::memory_order_release);
}

void Algo::retargetSmoothers() noexcept
{
    const auto bits = pendingTargets.exchange (0, std::memory_order_acquire);

    if (bits == 0)
        return;

    if ((bits & outputGainBit) != 0)
        outputGainSmoother.setTargetValue (processor.volGainParam->get());

    for (int band = 0; band < numBands; ++band)
    {
        const auto b = (size_t) band;
        if ((bits & gainBit (band)) != 0)
            gainSmoothers[b].setTargetValue (processor.gainParams[b]->get());
        if ((bits & frequencyBit (band)) != 0)
            frequencySmoothers[b].setTargetValue (processor.freqParams[b]->get());
        if ((bits & bandwidthBit (band)) != 0)
            bandwidthSmoothers[b].setTargetValue (processor.bwParams[b]->get());
    }
}

void Algo::refreshBandWeight (int band) noexcept
{
    const auto b = (size_t) band;
    if (! gainSmoothers[b].isSmoothing())
    {
        setBandGain (band, gainSmoothers[b].getTargetValue());
    }
}

bool Algo::isRamping (int band) const noexcept
{
    const auto b = (size_t) band;
    return gainSmoothers[b].isSmoothing() || frequencySmoothers[b].isSmoothing() || bandwidthSmoothers[b].isSmoothing();
}

void Algo::prepareToPlay (double newSampleRate)
{
    // The host does not process while it prepares; the lock keeps a host that does from
    // racing the resets (its block comes out silent instead).
    const EngineLock::Scoped lock (engineLock);
    sampleRate = newSampleRate;

    // A ramp of no steps (below 50 Hz) would make the smoothers jump to a new target, and the
    // per-sample steps follow only moving smoothers: the change would never be heard. One step
    // at the least.
    const int rampSteps = std::max (1, (int) std::floor (smoothingTime * sampleRate));
    const auto atRest = [rampSteps] (auto& smoother, double value) {
        smoother.reset (rampSteps);
        smoother.setCurrentAndTargetValue (value);
    };

    atRest (outputGainSmoother, processor.volGainParam->get());
    for (int band = 0; band < numBands; ++band)
    {
        const auto b = (size_t) band;
        if (isInnerBand (band))
            atRest (gainSmoothers[b], processor.gainParams[b]->get());
        atRest (frequencySmoothers[b], processor.freqParams[b]->get());
        atRest (bandwidthSmoothers[b], processor.bwParams[b]->get());
        refreshBandWeight (band);
    }

    autoUpsamplingIndex = sampleRate < 50000.0 ? 3 : (sampleRate < 100000.0 ? 2 : 1);

    decimator.clear();

    // The block handed to the processor may be in the spectrum step's hands right now: the
    // message thread drops it when it sees the processor's prepare count move.
    analyzerRing.clear();
    analyzerRingIndex = 0;

    for (int band = 0; band < numBands; ++band)
    {
        const auto b = (size_t) band;
        const bool enabled = processor.enaParams[b]->get();
        bandActive[b] = enabled;
        lastEnable[b] = enabled ? 1 : 0;
        slopeFade[b] = 0;
        enableFade[b] = 0;
        lastSlope[b] = processor.slopeParams[b]->get();
    }

    const int m = processor.modeParam->get();
    setLaneFlags (m);
    lastMode = m;
    lastBypass = processor.bypassParam->get();

    bypassFade = midSideFade = leftFade = rightFade = 0;

    prepareLocked();
}

void Algo::prepare()
{
    const EngineLock::Scoped lock (engineLock);
    prepareLocked();
}

void Algo::prepareLocked()
{
    const int u = processor.upsamplingParam->get();
    upsamplingIndex = (u >= 0 && u <= 3) ? u : autoUpsamplingIndex;
    upsamplingFactor = 1 << upsamplingIndex;

    const float d = processor.volGainParam->get();
    outputGainFactor = upsamplingFactor * (double) std::exp (d * 0.115129254758358f);

    processor.setLatencySamples (upsamplingIndex != 0 ? Decimator::centreTap / upsamplingFactor : 0);

    crossfadeLength = (int) (sampleRate * crossfadeTime);

    updateCoefficients (-1);

    for (int band = 0; band < numBands; ++band)
        loadFilter (*filters[(size_t) band], *bandCoefficients[(size_t) band]);
    redesignedWhileIdle.fill (false);
    loadFilter (*feedbackFilter, *feedbackCoefficients);
}

void Algo::loadFilter (BrevaneIIRFilter& filter, const CoefficientSet& set)
{
    filter.setNumSections (set.sectionCount);
    filter.clearState();
    filter.loadAllSections (set.values);
}
