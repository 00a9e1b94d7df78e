// Any sequence of prepares, releases, parameter changes and blocks a host may send, at any sample
// rate from 1 Hz to 768 kHz: with input within ±1 the engine never emits a sample that is not
// finite, nor one above 64 times the output gain (36 dB over it, where every boosting band
// stacked reaches about 23 dB).
#include "EngineScript.h"
#include "TempHome.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
using EngineScript::Signal;
using EngineScript::Step;

constexpr double headroom = 64.0;

// Each input gets its own processor; the whole run shares JUCE and a temporary home.
struct Environment
{
    // A first processor makes the process-wide look-and-feel within this constructor, so JUCE's
    // list of what it deletes at shutdown is made first and outlives this object.
    Environment() { JucePlugin first; }

    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
};

// The largest output gain, as a linear factor, that the engine may be applying: the gain set and,
// while a change of it ramps, every gain it ramps between.
class GainBound
{
public:
    void atRest (double gain)
    {
        bound = current = gain;
        sinceChange = rampSteps + 1;
    }

    void setRamp (double sampleRate) { rampSteps = (long) std::floor (0.02 * sampleRate); }

    // Before a block: the gain it starts with.
    void follow (double gain)
    {
        if (gain == current)
            return;
        current = gain;
        bound = std::max (bound, gain);
        sinceChange = 0;
    }

    // After a block of n samples: a ramp that has run out leaves the gain set.
    void advance (int n)
    {
        sinceChange += n;
        if (sinceChange > rampSteps)
            bound = current;
    }

    double limit() const { return headroom * bound; }

private:
    double current = 1.0, bound = 1.0;
    long rampSteps = 0, sinceChange = 0;
};

class Session
{
public:
    void play (const Step& step)
    {
        switch (step.op)
        {
            case EngineScript::Op::prepare: prepare (step); break;
            case EngineScript::Op::release:
                plugin.releaseResources();
                prepared = false;
                break;
            case EngineScript::Op::set: set (step.target, step.value, false); break;
            case EngineScript::Op::hostSet: set (step.target, step.value, true); break;
            case EngineScript::Op::block:
                if (prepared && samplesLeft > 0)
                {
                    const int n = std::min (step.samples, largestBlock);
                    if (step.doublePrecision)
                        process (doubles, n, step);
                    else
                        process (floats, n, step);
                }
                break;
            case EngineScript::Op::count: break;
        }
    }

private:
    // A host never processes before it prepares, nor more than the largest block it announced.
    void prepare (const Step& step)
    {
        sampleRate = step.rate;
        largestBlock = step.samples;
        plugin.setRateAndBufferSizeDetails (sampleRate, largestBlock);
        plugin.prepareToPlay (sampleRate, largestBlock);
        prepared = true;
        gain.setRamp (sampleRate);
        gain.atRest (linearGain());
    }

    // From the editor, or from the host as JUCE's VST 3 client hands its value on: raw, and only
    // when it differs from the parameter's. A NaN from the host must leave the parameter as it was.
    void set (int target, float value, bool fromHost)
    {
        // JUCE's own switch, which bypasses from 0.5 up.
        if (target == EngineScript::hostBypass)
        {
            bypassedByHost = value >= 0.5f;
            return;
        }

        auto& parameter = *plugin.getParameters()[target];
        if (fromHost)
        {
            const float before = parameter.getValue();
            if (before != value)
                parameter.setValueNotifyingHost (value);
            if (! std::isfinite (parameter.getValue()) || (std::isnan (value) && parameter.getValue() != before))
                failParameter (target, value, before, parameter.getValue());
            return;
        }

        // The A/B switch as a click on it: the sets change places.
        if (target == Parameters::enaAB && (value >= 0.5f) != plugin.abParam->get())
            plugin.switchSets (value >= 0.5f);

        JucePlugin::setWithNotification (parameter, value);
    }

    double linearGain() const { return std::pow (10.0, plugin.volGainParam->get() / 20.0); }

    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int n, const Step& step)
    {
        buffer.setSize (2, n, false, false, true);
        fill (buffer, step);
        gain.follow (linearGain());

        juce::MidiBuffer midi;
        if (bypassedByHost)
            plugin.processBlockBypassed (buffer, midi);
        else
            plugin.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
            {
                const double y = buffer.getSample (channel, i);
                if (! (std::abs (y) <= gain.limit()))
                    fail (y, channel, i, n);
            }

        gain.advance (n);
        samplesLeft -= n;
    }

    template <typename Sample>
    static void fill (juce::AudioBuffer<Sample>& buffer, const Step& step)
    {
        uint32_t state = 0x9e3779b9u ^ (step.seed * 0x85ebca6bu);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
            {
                double x = 0.0;
                switch (step.signal)
                {
                    case Signal::noise:
                        state ^= state << 13;
                        state ^= state >> 17;
                        state ^= state << 5;
                        x = (double) state / 2147483647.5 - 1.0;
                        break;
                    case Signal::alternating: x = (i % 2 == 0) ? 1.0 : -1.0; break;
                    case Signal::constant: x = 1.0; break;
                    case Signal::silence:
                    case Signal::count: break;
                }
                buffer.setSample (channel, i, (Sample) x);
            }
    }

    [[noreturn]] void fail (double y, int channel, int i, int n) const
    {
        std::fprintf (stderr,
                      "output %g on channel %d at sample %d of a block of %d: limit %g (%g Hz, x%d, host bypass %d)\n",
                      y, channel, i, n, gain.limit(), sampleRate, plugin.algo->getUpsamplingFactor(), (int) bypassedByHost);
        std::abort();
    }

    [[noreturn]] static void failParameter (int target, float sent, float before, float after)
    {
        std::fprintf (stderr, "parameter %d sent %g by the host: %g before, %g after\n", target, sent, before, after);
        std::abort();
    }

    JucePlugin plugin;
    juce::AudioBuffer<float> floats { 2, EngineScript::maxBlock };
    juce::AudioBuffer<double> doubles { 2, EngineScript::maxBlock };
    GainBound gain;
    double sampleRate = 0.0;
    int largestBlock = 0;
    bool prepared = false, bypassedByHost = false;

    // Keeps one input's run short, whatever it asks for.
    long samplesLeft = 1 << 16;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Environment environment;

    Session session;
    EngineScript::Reader script (data, size);
    for (Step step; script.next (step);)
        session.play (step);
    return 0;
}
