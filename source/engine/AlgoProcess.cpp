// Per-sample processing: the band chain at the oversampled rate, modes, crossfades, bypass,
// output gain, peak levels and the analyzer feed.
#include "Algo.h"

#include "JucePlugin.h"
#include "PluginSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Algo::process (juce::AudioBuffer<float>& buffer, bool bypassed) { processBlock (buffer, bypassed); }
void Algo::process (juce::AudioBuffer<double>& buffer, bool bypassed) { processBlock (buffer, bypassed); }

template <typename Sample>
void Algo::processBlock (juce::AudioBuffer<Sample>& buffer, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;

    if (! engineLock.tryEnter())
    {
        buffer.clear();
        return;
    }

    const BlockValues block = startBlock();

    // Buses are stereo; a buffer with fewer channels reads silence for a missing input channel
    // and drops the output that has no channel.
    const int numChannels = buffer.getNumChannels();
    Sample* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    Sample* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    const int numSamples = buffer.getNumSamples();

    float peakL = -1.0f, peakR = -1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const double xL = left != nullptr ? (double) left[i] : 0.0;
        const double xR = right != nullptr ? (double) right[i] : 0.0;
        double outL, outR;
        processInputSample (xL, xR, bypassed, block, outL, outR);

        if (left != nullptr)
            left[i] = (Sample) outL;
        if (right != nullptr)
            right[i] = (Sample) outR;

        peakL = std::max (peakL, (float) std::abs (outL));
        peakR = std::max (peakR, (float) std::abs (outR));

        if (block.analyzer)
            feedAnalyzer ((outL + outR) * 0.5);
    }

    if (numSamples > 0)
        publishPeaks (peakL, peakR);

    engineLock.exit();
}

Algo::BlockValues Algo::startBlock()
{
    retargetSmoothers();

    BlockValues block;
    block.taps = Decimator::tapsFor (upsamplingFactor);

    for (int band = 0; band < numBands; ++band)
    {
        const auto b = (size_t) band;
        const int slope = processor.slopeParams[b]->get();
        const bool enable = processor.enaParams[b]->get();
        block.enable[b] = enable;

        if (slope != lastSlope[b])
            changeSlope (band, slope);

        if ((enable ? 1 : 0) != lastEnable[b])
        {
            if (enableFade[b] == 0)
                enableFade[b] = crossfadeLength;
            lastEnable[b] = enable ? 1 : 0;
        }

        if (isInnerBand (band))
            refreshBandWeight (band);
        block.anyBandRamping = block.anyBandRamping || isRamping (band);
    }

    block.mode = processor.modeParam->get();
    block.bypass = processor.bypassParam->get();
    block.analyzer = PluginSettings::isAnalyzerEnabled();

    const int o = lastMode, m = block.mode;
    if (o != m)
    {
        const auto oneOf = [o, m] (int a, int b) { return (o == a || o == b) != (m == a || m == b); };
        const auto start = [this] (int& fade) {
            if (fade == 0)
                fade = crossfadeLength;
        };

        if (oneOf (0, 1))
            start (leftFade);
        if (oneOf (0, 2))
            start (rightFade);
        if (o == 3 || o == 4 || m == 3 || m == 4)
            start (midSideFade);
        lastMode = m;
    }

    return block;
}

// The old filters go on from where they stand in the copies while the new ones start from
// silence; the two are crossfaded.
void Algo::changeSlope (int band, int slope)
{
    const auto b = (size_t) band;
    lastSlope[b] = slope;
    updateCoefficients (band);

    previous[b] = std::make_unique<BrevaneIIRFilter> (*filters[b]);
    loadFilter (*filters[b], *bandCoefficients[b]);

    if (slopeFade[b] == 0)
        slopeFade[b] = crossfadeLength;
}

Algo::Weights Algo::startInputSample (const BlockValues& block)
{
    if (outputGainSmoother.isSmoothing())
        outputGainFactor = upsamplingFactor * std::exp (outputGainSmoother.getNextValue() * 0.115129254);

    const int m = block.mode;
    processLeft = m == 0 || m == 1 || leftFade > 0;
    processRight = m == 0 || m == 2 || rightFade > 0;
    if (midSideFade == 0)
    {
        processMid = m == 3;
        processSide = m == 4;
    }
    else
    {
        // While mid/side fades, a lane only ever joins.
        processMid = processMid || m == 3;
        processSide = processSide || m == 4;
    }

    Weights w;
    if (leftFade > 0)
        w.laneA = (m == 0 || m == 1) ? ratio (leftFade) : 1.0 - ratio (leftFade);
    if (rightFade > 0)
        w.laneB = (m == 0 || m == 2) ? ratio (rightFade) : 1.0 - ratio (rightFade);
    if (midSideFade > 0)
    {
        const double r = ratio (midSideFade);
        if (leftFade == 0)
            w.laneA = m == 3 ? r : 1.0 - r;
        if (rightFade == 0)
            w.laneB = m == 4 ? r : 1.0 - r;
        w.midSide = (m == 3 || m == 4) ? r : 1.0 - r;
    }

    for (int band = 0; band < numBands; ++band)
    {
        const auto b = (size_t) band;

        if (enableFade[b] > 0)
        {
            // A band being switched off stays active until its fade ends.
            if (block.enable[b])
            {
                bandActive[b] = true;
                w.band[b] = ratio (enableFade[b]);
            }
            else
            {
                w.band[b] = 1.0 - ratio (enableFade[b]);
            }

            --enableFade[b];
            if (slopeFade[b] > 0)
                --slopeFade[b];
        }
        else
        {
            bandActive[b] = block.enable[b];
            if (slopeFade[b] > 0)
            {
                w.band[b] = ratio (slopeFade[b]);
                --slopeFade[b];
            }
        }

        if (block.anyBandRamping && isRamping (band))
        {
            updateCoefficients (band);
            filters[b]->loadAllSections (bandCoefficients[b]->values);
        }
    }

    leftFade = std::max (leftFade - 1, 0);
    rightFade = std::max (rightFade - 1, 0);
    midSideFade = std::max (midSideFade - 1, 0);
    return w;
}

void Algo::processInputSample (double xL, double xR, bool bypassed, const BlockValues& block, double& outL, double& outR)
{
    const Weights w = startInputSample (block);

    const LanePair input { xL, xR };
    double wetL = 0.0, wetR = 0.0, dryL = 0.0, dryR = 0.0;

    for (int j = 0; j < upsamplingFactor; ++j)
    {
        const LanePair x = j == 0 ? input : LanePair {};
        double L = x[0], R = x[1];

        if (! bypassed)
            runChain (x, w, L, R);

        if (upsamplingFactor == 1)
        {
            wetL = L;
            wetR = R;
            dryL = xL;
            dryR = xR;
        }
        else
        {
            decimator.write (L, R, x[0], x[1]);
            if (j == 0)
                decimator.read (block.taps, wetL, wetR, dryL, dryR);
        }
    }

    // Zero stuffing divides the level by the factor; the gain makes up for it.
    const double g = bypassed ? (double) upsamplingFactor : outputGainFactor;
    wetL *= g;
    wetR *= g;

    if (block.bypass != lastBypass)
    {
        if (bypassFade == 0)
            bypassFade = crossfadeLength;
        lastBypass = block.bypass;
    }

    if (bypassFade > 0)
    {
        const double r = ratio (bypassFade);
        if (block.bypass)
        {
            outL = r * wetL + (1.0 - r) * dryL;
            outR = r * wetR + (1.0 - r) * dryR;
        }
        else
        {
            outL = (1.0 - r) * wetL + r * dryL;
            outR = (1.0 - r) * wetR + r * dryR;
        }
        --bypassFade;
    }
    else
    {
        outL = block.bypass ? dryL : wetL;
        outR = block.bypass ? dryR : wetR;
    }
}

void Algo::runChain (LanePair x, const Weights& w, double& L, double& R)
{
    const bool midSide = processMid || processSide;
    const bool midSideMixing = midSideFade > 0 && processMid != processSide;

    LanePair p = x;
    if (midSide)
    {
        const LanePair ms { (x[0] + x[1]) * 0.5, (x[0] - x[1]) * 0.5 };
        p = midSideMixing ? w.midSide * x + (1.0 - w.midSide) * ms : ms;
    }

    const LanePair v = bandChain (p, w);

    double A = p[0], B = p[1];
    if (processLeft || processMid)
        A = (processLeft != processMid && (leftFade > 0 || midSideFade > 0)) ? w.laneA * p[0] + (1.0 - w.laneA) * v[0] : v[0];
    if (processRight || processSide)
        B = (processRight != processSide && (rightFade > 0 || midSideFade > 0)) ? w.laneB * p[1] + (1.0 - w.laneB) * v[1] : v[1];

    if (! midSide)
    {
        L = A;
        R = B;
    }
    else if (midSideMixing)
    {
        L = w.midSide * A + (1.0 - w.midSide) * (A + B);
        R = w.midSide * B + (1.0 - w.midSide) * (A - B);
    }
    else
    {
        L = A + B;
        R = A - B;
    }
}

// Low cut in series; the inner bands all filter the same signal: boosting outputs are added,
// cutting outputs are fed back one step later through a lowpass and subtracted, which divides
// them out; high cut in series.
LanePair Algo::bandChain (LanePair p, const Weights& w)
{
    LanePair v = p;

    if (bandActive[0])
        v = bandOutput (0, v, v, w.band[0]);

    const LanePair w0 = v;
    const LanePair u = w0 + feedbackFilter->processSample (feedback);
    const LanePair t = -u;
    feedback = LanePair {};
    LanePair q = -w0;

    for (int band = 1; band <= 5; ++band)
    {
        const auto b = (size_t) band;
        if (! bandActive[b])
            continue;

        const LanePair y = bandOutput (band, t, LanePair {}, w.band[b]);

        // Gain ramps advance once per oversampled step, and only while the band is active.
        if (gainSmoothers[b].isSmoothing())
        {
            bandGain[b] = gainSmoothers[b].getNextValue();
            bandWeight[b] = std::abs (bandGain[b] / 18.0) * bandWeightScale;
        }

        if (bandGain[b] > 0.0)
            q = q + bandWeight[b] * y;
        else
            feedback = feedback + bandWeight[b] * y;
    }

    v = -((w0 + q) + t);

    if (bandActive[6])
        v = bandOutput (6, v, v, w.band[6]);

    return v;
}

// A band's output for its input; while it fades, mixed with its rest value (what the band
// yields when off), or with its old filters' output run on the rest value during a slope fade.
LanePair Algo::bandOutput (int band, LanePair input, LanePair rest, double weight)
{
    const auto b = (size_t) band;
    const bool sloping = slopeFade[b] > 0;
    const LanePair o = sloping ? previous[b]->processSample (rest) : rest;
    const LanePair y = filters[b]->processSample (input);

    if (enableFade[b] > 0 || sloping)
        return weight * o + (1.0 - weight) * y;

    return y;
}

void Algo::feedAnalyzer (double mono)
{
    if (analyzerRingIndex % analyzerHop == 0)
    {
        if (! processor.analyzerBlockReady.load (std::memory_order_acquire) && processor.analyzerBuffer != nullptr)
        {
            std::memcpy (processor.analyzerBuffer->get(), analyzerRing.get() + analyzerRingIndex,
                         (size_t) analyzerRingSize * sizeof (double));
            processor.analyzerBlockReady.store (true, std::memory_order_release);
        }

        changeRelay.post();
    }

    analyzerRing[(size_t) analyzerRingIndex] = mono;
    analyzerRing[(size_t) (analyzerRingIndex + analyzerRingSize)] = mono;
    analyzerRingIndex = (analyzerRingIndex + 1) % analyzerRingSize;
}

// Only the audio thread raises the peaks; the editor and resets lower them meanwhile.
void Algo::publishPeaks (float left, float right) noexcept
{
    const std::array<float, 2> blockPeaks { left, right };

    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto& peak = processor.peakHold[channel];
        float current = peak.load (std::memory_order_relaxed);
        while (blockPeaks[channel] > current
               && ! peak.compare_exchange_weak (current, blockPeaks[channel], std::memory_order_relaxed))
        {
        }
    }
}

template void Algo::processBlock (juce::AudioBuffer<float>&, bool);
template void Algo::processBlock (juce::AudioBuffer<double>&, bool);
