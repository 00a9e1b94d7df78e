/*
 * Helpers for engine tests: a two-channel double signal with slicing, joining, generators and
 * measurements, and a fixture that drives a JucePlugin as a host would. Parameters are converted
 * to normalised values and set with host notification. prepare sets the upsampling factor, then
 * the rate and block size. run feeds a signal through processBlock or processBlockBypassed block
 * by block, copying each result back. The fixture's temporary home is built before the plugin and
 * outlives it.
 */
#pragma once

#include "JucePlugin.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Two channels of double samples.
struct Stereo
{
    std::vector<double> left, right;

    explicit Stereo (size_t n = 0) : left (n), right (n) {}
    size_t size() const { return left.size(); }
};

// Samples from..from + count of both channels.
inline Stereo slice (const Stereo& s, size_t from, size_t count)
{
    // from + count must be at most s.size().
    Stereo part (count);
    std::copy_n (s.left.begin() + (long) from, count, part.left.begin());
    std::copy_n (s.right.begin() + (long) from, count, part.right.begin());
    return part;
}

// a followed by b.
inline Stereo concat (const Stereo& a, const Stereo& b)
{
    Stereo s = a;
    s.left.insert (s.left.end(), b.left.begin(), b.left.end());
    s.right.insert (s.right.end(), b.right.begin(), b.right.end());
    return s;
}

// Uniform values in [−level, level), drawn left then right for each sample, so a seed always
// yields the same signal.
inline Stereo noise (size_t n, unsigned seed = 1, double level = 0.5)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> dist (-level, level);
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = dist (generator);
        s.right[i] = dist (generator);
    }
    return s;
}

inline bool allFinite (const Stereo& s)
{
    for (const auto* channel : { &s.left, &s.right })
        for (double v : *channel)
            if (! std::isfinite (v))
                return false;
    return true;
}

// The largest magnitude on either channel; infinite when a sample is not finite.
inline double peak (const Stereo& s)
{
    double m = 0.0;
    for (const auto* channel : { &s.left, &s.right })
        for (double v : *channel)
            m = std::isfinite (v) ? std::max (m, std::abs (v)) : std::numeric_limits<double>::infinity();
    return m;
}

// The sum of squares of both channels over count samples from a sample on.
inline double energy (const Stereo& s, size_t from, size_t count)
{
    double e = 0.0;
    // Covers samples from through from + count − 1; that range must lie inside the signal.
    for (size_t i = from; i < from + count; ++i)
        e += s.left[i] * s.left[i] + s.right[i] * s.right[i];
    return e;
}

inline Stereo impulse (size_t n)
{
    Stereo s (n);
    // Unit impulse at sample 0 on both channels; n must be at least 1.
    s.left[0] = s.right[0] = 1.0;
    return s;
}

inline Stereo constant (size_t n, double left, double right)
{
    Stereo s (n);
    std::fill (s.left.begin(), s.left.end(), left);
    std::fill (s.right.begin(), s.right.end(), right);
    return s;
}

// A plug-in driven the way a host drives it: parameters set with notification, prepared with a
// sample rate, fed blocks.
class EngineFixture : public testing::Test
{
protected:
    // Declared before plugin so it is built first and destroyed last: the plugin is made and torn
    // down with the temporary home in place.
    TempHome home;
    std::unique_ptr<JucePlugin> plugin = std::make_unique<JucePlugin>();

    static void set (juce::RangedAudioParameter* parameter, float value)
    {
        // The unit value is mapped to 0..1 through the parameter's own range before it is set, and
        // the notifying setter lets listeners and the change queue see it.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Also enables the band; bw and slope default to 1.
    static void setBand (JucePlugin& p, int band, float gain, float freq, float bw = 1.0f, int slope = 1)
    {
        const auto b = (size_t) band;
        set (p.gainParams[b], gain);
        set (p.freqParams[b], freq);
        set (p.bwParams[b], bw);
        set (p.slopeParams[b], (float) slope);
        set (p.enaParams[b], 1.0f);
    }

    static void prepare (JucePlugin& p, double sampleRate, int upsampling, int blockSize = 512)
    {
        // The factor is set before prepareToPlay, so preparation runs with it already in place.
        set (p.upsamplingParam, (float) upsampling);
        p.setRateAndBufferSizeDetails (sampleRate, blockSize);
        p.prepareToPlay (sampleRate, blockSize);
    }

    void prepare (double sampleRate, int upsampling) { prepare (*plugin, sampleRate, upsampling); }

    // Runs the signal through in blocks of blockSize in double precision.
    static Stereo run (JucePlugin& p, const Stereo& in, int blockSize = 256, bool hostBypass = false)
    {
        Stereo out (in.size());
        juce::AudioBuffer<double> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < in.size(); start += (size_t) blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, in.size() - start);
            // The last block may be shorter: 600 samples in blocks of 256 run as 256, 256 and 88.
            // The buffer keeps its storage when shrinking and neither keeps nor clears old
            // content, since every sample is overwritten next.
            buffer.setSize (2, n, false, false, true);
            std::copy_n (in.left.begin() + (long) start, n, buffer.getWritePointer (0));
            std::copy_n (in.right.begin() + (long) start, n, buffer.getWritePointer (1));

            // hostBypass takes the path a host uses to bypass the plug-in itself, not the
            // plug-in's own bypass parameter.
            if (hostBypass)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);

            std::copy_n (buffer.getReadPointer (0), n, out.left.begin() + (long) start);
            std::copy_n (buffer.getReadPointer (1), n, out.right.begin() + (long) start);
        }

        return out;
    }

    Stereo run (const Stereo& in, int blockSize = 256, bool hostBypass = false) { return run (*plugin, in, blockSize, hostBypass); }

    // A second instance for references; it shares this test's temporary home.
    static std::unique_ptr<JucePlugin> makePlugin() { return std::make_unique<JucePlugin>(); }
};

// Sets every band to something audible: cuts at 48 dB per octave, boosts and cuts inside.
inline void enableEveryBand (JucePlugin& p)
{
    const float gains[] { 0.0f, 9.0f, -12.0f, 15.0f, -6.0f, 12.0f, 0.0f };
    const float freqs[] { 40.0f, 120.0f, 400.0f, 1500.0f, 5000.0f, 9000.0f, 16000.0f };
    // Bands 0 and 6 keep gain 0; the inner bands alternate boost and cut at rising frequencies,
    // all with bandwidth 1 and slope 3.
    for (int band = 0; band < 7; ++band)
    {
        const auto b = (size_t) band;
        p.gainParams[b]->setValueNotifyingHost (p.gainParams[b]->convertTo0to1 (gains[b]));
        p.freqParams[b]->setValueNotifyingHost (p.freqParams[b]->convertTo0to1 (freqs[b]));
        p.bwParams[b]->setValueNotifyingHost (p.bwParams[b]->convertTo0to1 (1.0f));
        p.slopeParams[b]->setValueNotifyingHost (p.slopeParams[b]->convertTo0to1 (3.0f));
        p.enaParams[b]->setValueNotifyingHost (1.0f);
    }
}
