// Per-sample processing: the band chain at the oversampled rate, modes, crossfades, bypass,
// output gain, peak levels and the analyzer feed.
#include "Algo.h"

#include "JucePlugin.h"
#include "PluginSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
LanePair splat (double v) noexcept { return LanePair { v, v }; }

// p mixed with weight w against q.
LanePair mix (double w, LanePair p, LanePair q) noexcept { return w * p + (1.0 - w) * q; }

using LaneBits = long long __attribute__ ((vector_size (16)));

// x − x is 0 for every finite x and not a number otherwise.
LanePair finiteOrZero (LanePair x) noexcept { return x - x == LanePair {} ? x : LanePair {}; }

// |x| on both lanes, as clearing the sign bit.
LanePair magnitude (LanePair x) noexcept { return (LanePair) ((LaneBits) x & ~(LaneBits) splat (-0.0)); }

// Values that are not numbers never raise a peak.
LanePair raisePeak (LanePair peak, LanePair a) noexcept { return a > peak ? a : peak; }

// The peak of count outputs and the peak so far. Two running peaks, over alternate samples, keep
// two comparisons in flight; the larger of the two is the peak of them all. Out of line, since
// inlined into the block its running peaks were kept in memory.
[[gnu::noinline]] LanePair peakOf (const LanePair* out, int count, LanePair peak) noexcept
{
    LanePair even = peak, odd = peak;
    int n = 0;
    for (; n + 2 <= count; n += 2)
    {
        even = raisePeak (even, magnitude (out[n]));
        odd = raisePeak (odd, magnitude (out[n + 1]));
    }
    if (n < count)
        even = raisePeak (even, magnitude (out[n]));
    return raisePeak (even, odd);
}
} // namespace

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

    const BlockValues block = startBlock (bypassed);

    // Buses are stereo; a buffer with fewer channels reads silence for a missing input channel
    // and drops the output that has no channel.
    const int numChannels = buffer.getNumChannels();
    Sample* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    Sample* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    const int numSamples = buffer.getNumSamples();

    // A sample that is not finite would stay in the recursive state; it is taken as silence.
    const auto gather = [&] (int start, LanePair* in, int count) {
        for (int n = 0; n < count; ++n)
        {
            const LanePair x { left != nullptr ? (double) left[start + n] : 0.0,
                               right != nullptr ? (double) right[start + n] : 0.0 };
            in[n] = finiteOrZero (x);
        }
    };

    LanePair peak = splat (-1.0);
    const auto emit = [&] (int start, const LanePair* out, int count) {
        if (left != nullptr)
            for (int n = 0; n < count; ++n)
                left[start + n] = (Sample) out[n][0];
        if (right != nullptr)
            for (int n = 0; n < count; ++n)
                right[start + n] = (Sample) out[n][1];

        peak = peakOf (out, count, peak);

        if (block.analyzer)
            feedAnalyzer (out, count);
    };

    // Sample by sample while anything switches or ramps, the outputs handed on a stretch at a
    // time. Switches and new targets start only at a block's start, so once steady the engine
    // stays steady to the block's end.
    int i = 0;
    while (i < numSamples && ! isSteady (block))
    {
        const int start = i;
        for (; i < numSamples && i - start < runSteps && ! isSteady (block); ++i)
        {
            LanePair in;
            gather (i, &in, 1);
            processInputSample (in, block, runOutput[(size_t) (i - start)]);
        }
        emit (start, runOutput.data(), i - start);
    }

    while (i < numSamples)
    {
        const int count = std::min (numSamples - i, runSteps / upsamplingFactor);
        gather (i, runInput.data(), count);
        processSteadyRun (count, block);
        emit (i, runOutput.data(), count);
        i += count;
    }

    // Rounding to single precision keeps the order, so the largest value rounds to the peak.
    if (numSamples > 0)
        publishPeaks ((float) peak[0], (float) peak[1]);

    clearStateIfNotFinite();
    engineLock.exit();
}

Algo::BlockValues Algo::startBlock (bool bypassed)
{
    retargetSmoothers();

    BlockValues block;
    block.hostBypass = bypassed;
    block.taps = Decimator::tapPairsFor (upsamplingFactor);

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

        restartIfRedesigned (band, ! bypassed && (bandActive[b] || enable));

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

// Old states meeting a new design can ring far above the signal: a band redesigned while it did
// not run starts from silence when it runs again. One that kept its design goes on as it stood.
void Algo::restartIfRedesigned (int band, bool runs) noexcept
{
    const auto b = (size_t) band;
    if (! runs || ! redesignedWhileIdle[b])
        return;

    filters[b]->clearState();
    previous[b]->clearState();
    redesignedWhileIdle[b] = false;
}

// True when the band's designed set differs from what its filters hold.
bool Algo::designMoved (int band) const noexcept
{
    const auto b = (size_t) band;
    for (int i = 0; i < BrevaneIIRFilter::valuesPerSection; ++i)
        if (! (filters[b]->getCoefficient (0, i) == bandCoefficients[b]->values[i]))
            return true;
    return false;
}

// The old filters go on from where they stand in the copies while the new ones start from
// silence; the two are crossfaded.
void Algo::changeSlope (int band, int slope)
{
    const auto b = (size_t) band;
    lastSlope[b] = slope;
    updateCoefficients (band);

    previous[b]->copyFrom (*filters[b]);
    loadFilter (*filters[b], *bandCoefficients[b]);

    if (slopeFade[b] == 0)
        slopeFade[b] = crossfadeLength;
}

Algo::Weights Algo::startInputSample (const BlockValues& block)
{
    if (outputGainSmoother.isSmoothing())
        outputGainFactor = upsamplingFactor * std::exp (outputGainSmoother.getNextValue() * 0.115129254);

    const int m = block.mode;
    const bool wasMid = processMid, wasSide = processSide;
    setLaneFlags (m);
    processLeft = processLeft || leftFade > 0;
    processRight = processRight || rightFade > 0;
    if (midSideFade > 0)
    {
        // While mid/side fades, a lane only ever joins.
        processMid = processMid || wasMid;
        processSide = processSide || wasSide;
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
            if ((block.hostBypass || ! bandActive[b]) && designMoved (band))
                redesignedWhileIdle[b] = true;
            filters[b]->loadAllSections (bandCoefficients[b]->values);
        }
    }

    leftFade = std::max (leftFade - 1, 0);
    rightFade = std::max (rightFade - 1, 0);
    midSideFade = std::max (midSideFade - 1, 0);

    // Designs and fades are fixed for this input sample; only a gain ramp moves it within it.
    w.loopFactor = loopFactor (w);
    return w;
}

void Algo::processInputSample (LanePair input, const BlockValues& block, LanePair& output)
{
    const bool bypassed = block.hostBypass;
    const Weights w = startInputSample (block);
    LanePair wet {}, dry {};

    for (int j = 0; j < upsamplingFactor; ++j)
    {
        const LanePair x = j == 0 ? input : LanePair {};
        const LanePair lanes = bypassed ? x : runChain (x, w);

        if (upsamplingFactor == 1)
        {
            wet = lanes;
            dry = x;
        }
        else
        {
            decimator.write (lanes, x);
            if (j == 0)
                decimator.read (block.taps, wet, dry);
        }
    }

    // Zero stuffing divides the level by the factor; the gain makes up for it.
    const double g = bypassed ? (double) upsamplingFactor : outputGainFactor;
    wet = wet * g;

    if (block.bypass != lastBypass)
    {
        if (bypassFade == 0)
            bypassFade = crossfadeLength;
        lastBypass = block.bypass;
    }

    if (bypassFade > 0)
    {
        const double r = ratio (bypassFade);
        output = block.bypass ? mix (r, wet, dry) : mix (r, dry, wet);
        --bypassFade;
    }
    else
    {
        output = block.bypass ? dry : wet;
    }
}

bool Algo::isSteady (const BlockValues& block) const noexcept
{
    if (bypassFade > 0 || block.bypass != lastBypass || leftFade > 0 || rightFade > 0 || midSideFade > 0
        || outputGainSmoother.isSmoothing())
        return false;

    for (int band = 0; band < numBands; ++band)
        if (enableFade[(size_t) band] > 0 || slopeFade[(size_t) band] > 0 || isRamping (band))
            return false;

    return true;
}

// What processInputSample does once nothing switches or ramps, arranged stage by stage over the
// run: every filter sees the same samples in the same order and each sample takes the same
// operations, so every result is the same; the decisions that no longer change are taken once.
void Algo::processSteadyRun (int count, const BlockValues& block)
{
    const bool bypassed = block.hostBypass;
    for (int band = 0; band < numBands; ++band)
        bandActive[(size_t) band] = block.enable[(size_t) band];
    setLaneFlags (block.mode);

    const int factor = upsamplingFactor;
    const int steps = count * factor;
    const bool midSide = processMid || processSide;
    const auto encode = [midSide, bypassed] (LanePair x) {
        return midSide && ! bypassed ? encodeMidSide (x) : x;
    };

    LanePair* lanes = laneSignal.data();
    for (int n = 0; n < count; ++n)
    {
        lanes[n * factor] = encode (runInput[(size_t) n]);
        for (int j = 1; j < factor; ++j)
            lanes[n * factor + j] = encode (LanePair {});
    }

    if (! bypassed)
        runSteadyChain (lanes, steps);

    // Lanes and decoding, then decimation and output.
    const bool plainLanes = bypassed || (processLeft && processRight && ! midSide);
    const bool wetA = processLeft || processMid, wetB = processRight || processSide;
    const auto decode = [&] (LanePair v, LanePair x) {
        const LanePair p = encode (x);
        const double a = wetA ? v[0] : p[0];
        const double b = wetB ? v[1] : p[1];
        return midSide ? LanePair { a + b, a - b } : LanePair { a, b };
    };
    const LanePair gain = splat (bypassed ? (double) factor : outputGainFactor);

    for (int n = 0; n < count && ! plainLanes; ++n)
    {
        LanePair* step = lanes + n * factor;
        step[0] = decode (step[0], runInput[(size_t) n]);
        for (int j = 1; j < factor; ++j)
            step[j] = decode (step[j], LanePair {});
    }

    if (factor == 1)
    {
        for (int n = 0; n < count; ++n)
            runOutput[(size_t) n] = block.bypass ? runInput[(size_t) n] : lanes[n] * gain;
        return;
    }

    LanePair* const wet = runOutput.data();
    LanePair* const dry = runDry.data();
    decimator.processRun (steadyChain.dotProducts, block.taps, factor, lanes, runInput.data(), count, wet, dry);
    for (int n = 0; n < count; ++n)
        runOutput[(size_t) n] = block.bypass ? dry[n] : wet[n] * gain;
}

void Algo::runSteadyChain (LanePair* lanes, int steps)
{
    using SteadyChain::cutOf, SteadyChain::filterOf;
    SteadyChain::Bands bands;
    bands.lowpass = filterOf (*feedbackFilter);
    bands.loopFactor = splat (loopFactor (Weights {}));
    for (int band = 1; band <= 5; ++band)
        if (bandActive[(size_t) band])
        {
            const LanePair w = splat (bandWeight[(size_t) band]);
            if (isCutting (band))
            {
                bands.cuts[bands.numCuts] = filterOf (*filters[(size_t) band]);
                bands.cutWeights[bands.numCuts++] = w;
            }
            else
            {
                bands.boosts[bands.numBoosts] = filterOf (*filters[(size_t) band]);
                bands.boostWeights[bands.numBoosts++] = w;
            }
        }
    if (bandActive[0])
        bands.lowCut = cutOf (*filters[0]);
    if (bandActive[6])
        bands.highCut = cutOf (*filters[6]);

    steadyChain.run (bands, lanes, steps);
}

LanePair Algo::runChain (LanePair x, const Weights& w)
{
    const bool midSide = processMid || processSide;
    const bool midSideMixing = midSideFade > 0 && processMid != processSide;

    LanePair p = x;
    if (midSide)
    {
        const LanePair ms = encodeMidSide (x);
        p = midSideMixing ? mix (w.midSide, x, ms) : ms;
    }

    const LanePair v = bandChain (p, w);

    double A = p[0], B = p[1];
    if (processLeft || processMid)
        A = (processLeft != processMid && (leftFade > 0 || midSideFade > 0)) ? w.laneA * p[0] + (1.0 - w.laneA) * v[0] : v[0];
    if (processRight || processSide)
        B = (processRight != processSide && (rightFade > 0 || midSideFade > 0)) ? w.laneB * p[1] + (1.0 - w.laneB) * v[1] : v[1];

    if (! midSide)
        return LanePair { A, B };

    if (midSideMixing)
        return LanePair { w.midSide * A + (1.0 - w.midSide) * (A + B), w.midSide * B + (1.0 - w.midSide) * (A - B) };

    return LanePair { A + B, A - B };
}

// Low cut in series; the inner bands all filter the same signal: boosting outputs are added,
// cutting outputs are fed back through a lowpass and subtracted, which divides them out, with the
// loop solved within the step; high cut in series.
LanePair Algo::bandChain (LanePair p, const Weights& w)
{
    LanePair v = p;

    if (bandActive[0])
        v = bandOutput (0, v, v, w.band[0]);

    const LanePair w0 = v;
    const SteadyChain::Filter lowpass = SteadyChain::filterOf (*feedbackFilter);
    const double factor = advanceBandGains() ? loopFactor (w) : w.loopFactor;

    // A fading cutting band's output is mixed with its fade partner's; the partner does not
    // depend on the band's input, so the output stays affine in it.
    std::array<LanePair, numBands> partner {};
    LanePair weightedFree {};
    for (int band = 1; band <= 5; ++band)
    {
        const auto b = (size_t) band;
        if (! isCutting (band))
            continue;

        const SteadyChain::Filter section = SteadyChain::filterOf (*filters[b]);
        LanePair free = SectionMath::freeResponse (section.c, section.z);
        if (isFading (band))
        {
            partner[b] = fadePartner (band, LanePair {});
            free = mix (w.band[b], partner[b], free);
        }
        weightedFree = weightedFree + (lowpass.c[0] * bandWeight[b]) * free;
    }

    const LanePair lowpassFree = SectionMath::firstOrderFreeResponse (lowpass.c, lowpass.z);
    const LanePair t = SectionMath::solveLoop (w0, weightedFree, lowpassFree, splat (factor));

    LanePair m {}, q = -w0;
    for (int band = 1; band <= 5; ++band)
    {
        const auto b = (size_t) band;
        if (! bandActive[b])
            continue;

        if (isCutting (band))
        {
            LanePair y = filters[b]->processSample (t);
            if (isFading (band))
                y = mix (w.band[b], partner[b], y);
            m = m + bandWeight[b] * y;
        }
        else
        {
            q = q + bandWeight[b] * bandOutput (band, t, LanePair {}, w.band[b]);
        }
    }
    SectionMath::processFirstOrderSection (lowpass.c, lowpass.z, m);

    v = -((w0 + q) + t);

    if (bandActive[6])
        v = bandOutput (6, v, v, w.band[6]);

    return v;
}

// Gain ramps advance once per oversampled step, and not at all while the band is inactive. True
// when a weight moved.
bool Algo::advanceBandGains() noexcept
{
    bool moved = false;
    for (int band = 1; band <= 5; ++band)
    {
        const auto b = (size_t) band;
        if (bandActive[b] && gainSmoothers[b].isSmoothing())
        {
            setBandGain (band, gainSmoothers[b].getNextValue());
            moved = true;
        }
    }
    return moved;
}

// −1 / (1 + Σ v·G) over the cutting bands in band order, with v = c0·w, and G being the band's
// b0, times (1 − its fade weight) while it fades.
double Algo::loopFactor (const Weights& w) const noexcept
{
    const double c0 = feedbackFilter->getCoefficient (0, 0);
    double sum = 0.0;
    for (int band = 1; band <= 5; ++band)
    {
        if (! isCutting (band))
            continue;

        const auto b = (size_t) band;
        double g = filters[b]->getCoefficient (0, 0);
        if (isFading (band))
            g = (1.0 - w.band[b]) * g;
        sum = sum + (c0 * bandWeight[b]) * g;
    }
    return -1.0 / (1.0 + sum);
}

// A band's output for its input; while it fades, mixed with its fade partner.
LanePair Algo::bandOutput (int band, LanePair input, LanePair rest, double weight)
{
    const LanePair o = fadePartner (band, rest);
    const LanePair y = filters[(size_t) band]->processSample (input);
    return isFading (band) ? mix (weight, o, y) : y;
}

// What a fading band is mixed with: its rest value (what the band yields when off), or during a
// slope fade its old filters' output run on the rest value.
LanePair Algo::fadePartner (int band, LanePair rest)
{
    const auto b = (size_t) band;
    return slopeFade[b] > 0 ? previous[b]->processSample (rest) : rest;
}

// Audio thread; never blocks or allocates. An overflow (finite input too large for the gains)
// would stay in the recursive state as an infinity or a NaN and spoil every later sample until
// the next prepare. Checked once per block, that state is cleared the way a prepare clears it,
// so the next block starts from silence; settings, smoothers, fades and designs stay as they
// are. The delay lines need no check, having no feedback, but are cleared too, so that the
// engine goes on as a fresh one.
void Algo::clearStateIfNotFinite() noexcept
{
    bool finite = feedbackFilter->hasFiniteState();
    for (size_t b = 0; b < (size_t) numBands && finite; ++b)
        finite = filters[b]->hasFiniteState() && previous[b]->hasFiniteState();

    if (finite)
        return;

    feedbackFilter->clearState();
    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        filters[b]->clearState();
        previous[b]->clearState();
    }
    decimator.clear();
}

// The mono average of the output into the ring; at every hop the latest block goes to the
// processor unless it still holds one not yet taken, and a change message is raised either way.
void Algo::feedAnalyzer (const LanePair* out, int count)
{
    static_assert (analyzerRingSize % analyzerHop == 0, "a stretch between hops never wraps around the ring");

    for (int n = 0; n < count;)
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

        // Up to the next hop in one stretch.
        const int stretch = std::min (count - n, analyzerHop - analyzerRingIndex % analyzerHop);
        double* const ring = analyzerRing.get() + analyzerRingIndex;
        for (int i = 0; i < stretch; ++i)
        {
            const double mono = (out[n + i][0] + out[n + i][1]) * 0.5;
            ring[i] = mono;
            ring[i + analyzerRingSize] = mono;
        }
        n += stretch;
        analyzerRingIndex = (analyzerRingIndex + stretch) % analyzerRingSize;
    }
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
