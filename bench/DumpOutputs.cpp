// Writes the engine's output for many settings to a file, so that two builds can be compared
// byte for byte: every factor, mode, slope and sample rate, cuts and boosts, with switches, ramps,
// slope changes, mode changes and bypass between blocks of varied sizes.
// Usage: corvelle_dump FILE [scenarios]
#include "JucePlugin.h"
#include "TempHome.h"

#include <cstdio>
#include <random>

namespace
{
void setNormalised (juce::AudioProcessorParameter* parameter, float value) { parameter->setValueNotifyingHost (value); }

template <typename Sample>
void runBlock (JucePlugin& plugin, std::mt19937& random, int size, bool bypassedCall, std::FILE* out)
{
    std::uniform_real_distribution<double> sample (-0.7, 0.7);
    juce::AudioBuffer<Sample> buffer (2, size);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < size; ++i)
            buffer.setSample (ch, i, (Sample) sample (random));
    juce::MidiBuffer midi;
    if (bypassedCall)
        plugin.processBlockBypassed (buffer, midi);
    else
        plugin.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        std::fwrite (buffer.getReadPointer (ch), sizeof (Sample), (size_t) size, out);
}

void scenario (int index, std::FILE* out)
{
    std::mt19937 random ((unsigned) index + 1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const double rates[] { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const int sizes[] { 1, 7, 64, 100, 256, 512, 777, 1024 };

    JucePlugin plugin;
    const auto params = plugin.getParameters();
    for (auto* p : params)
        setNormalised (p, unit (random));
    setNormalised (plugin.bypassParam, unit (random) < 0.15f ? 1.0f : 0.0f);
    setNormalised (plugin.upsamplingParam, (float) (index % 5) / 4.0f);
    for (int band = 0; band < 7; ++band)
        setNormalised (plugin.enaParams[(size_t) band], unit (random) < 0.8f ? 1.0f : 0.0f);

    const double rate = rates[(size_t) (index / 5) % 6];
    plugin.setRateAndBufferSizeDetails (rate, 1024);
    plugin.prepareToPlay (rate, 1024);

    for (int block = 0; block < 12; ++block)
    {
        // Between blocks a few parameters move: gains, frequencies, bandwidths, switches, slopes,
        // mode, bypass, output gain.
        if (block > 0 && unit (random) < 0.7f)
        {
            const int changes = 1 + (int) (unit (random) * 4.0f);
            for (int c = 0; c < changes; ++c)
                setNormalised (params[(int) (unit (random) * 0.999f * (float) params.size())], unit (random));
        }
        const int size = sizes[(size_t) (unit (random) * 7.999f)];
        const bool bypassedCall = unit (random) < 0.1f;
        if (unit (random) < 0.5f)
            runBlock<float> (plugin, random, size, bypassedCall, out);
        else
            runBlock<double> (plugin, random, size, bypassedCall, out);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;
    TempHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::FILE* out = std::fopen (argv[1], "wb");
    if (out == nullptr)
        return 1;
    const int count = argc > 2 ? std::atoi (argv[2]) : 600;
    for (int i = 0; i < count; ++i)
        scenario (i, out);
    std::fclose (out);
    return 0;
}
