// What one second of stereo audio at 48 kHz costs the engine with every band on and the cuts at
// 48 dB per octave, at each upsampling factor: steady, and with one cutting band's gain and
// frequency ramping all the time (a new target every block), the slowest path. "realtime" is
// seconds of audio per second of CPU, the real-time factor on one core; "perSample" is the CPU
// time per stereo input sample.
#include "JucePlugin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void set (juce::RangedAudioParameter* parameter, float value)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void everyBandOn (benchmark::State& state)
{
    const int factor = (int) state.range (0);
    const bool moving = state.range (1) != 0;
    JucePlugin plugin;

    const float gains[] { 0.0f, 9.0f, -8.0f, 15.0f, -6.0f, 6.0f, 0.0f };
    const float freqs[] { 40.0f, 120.0f, 400.0f, 1500.0f, 5000.0f, 9000.0f, 16000.0f };
    for (size_t band = 0; band < 7; ++band)
    {
        set (plugin.gainParams[band], gains[band]);
        set (plugin.freqParams[band], freqs[band]);
        set (plugin.slopeParams[band], 3.0f);
        set (plugin.enaParams[band], 1.0f);
    }
    set (plugin.upsamplingParam, (float) std::log2 (factor));
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> sample (-0.5f, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, sample (random));
    juce::MidiBuffer midi;

    bool up = false;
    for (auto _ : state)
    {
        if (moving)
        {
            up = ! up;
            set (plugin.gainParams[2], up ? -7.0f : -8.0f);
            set (plugin.freqParams[2], up ? 420.0f : 400.0f);
        }
        buffer.makeCopyOf (source, true);
        plugin.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    if (! std::isfinite (buffer.getSample (0, 0)))
        state.SkipWithError ("the output is not finite");

    state.counters["realtime"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
    state.counters["perSample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK (everyBandOn)->ArgNames ({ "x", "moving" })->ArgsProduct ({ { 1, 2, 4, 8 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
} // namespace
