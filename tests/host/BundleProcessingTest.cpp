#include "HostedPlugin.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

// The built bundle processing audio inside JUCE's VST 3 host, as a DAW runs it.
namespace
{
const juce::File bundle { CORVELLE_BUNDLE };
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

// Parameter indices as the host sees them.
constexpr int upsamplingIndex = 40;
constexpr int bellGainIndex = 5, bellFreqIndex = 12, bellEnableIndex = 33;
constexpr int lowCutFreqIndex = 9, lowCutSlopeIndex = 23, lowCutEnableIndex = 30, highCutEnableIndex = 36;

float normalisedFrequency (double hz) { return (float) (std::log10 (hz / 16.0) / 3.09691); }

struct BundleProcessingTest : testing::Test
{
    TempHome home;
    HostedPlugin hosted = HostedPlugin::load (bundle, sampleRate, blockSize);
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;

    void SetUp() override
    {
        ASSERT_NE (hosted.instance, nullptr) << hosted.error;
        hosted.instance->enableAllBuses();
        hosted.instance->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        if (hosted.instance != nullptr)
            hosted.instance->releaseResources();
    }

    juce::AudioProcessorParameter& parameter (int index) { return *hosted.instance->getParameters()[index]; }

    // Parameter changes reach the plug-in with the next block, as a DAW delivers them.
    void setAndDeliver (int index, float normalised)
    {
        parameter (index).setValue (normalised);
        buffer.clear();
        hosted.instance->processBlock (buffer, midi);
    }

    void reprepare (double rate = sampleRate)
    {
        hosted.instance->releaseResources();
        hosted.instance->prepareToPlay (rate, blockSize);
    }

    // Plays blocks of white noise of peak 0.5 and returns the output's peak; infinite when a
    // sample is not finite.
    float peakOfNoise (int blocks)
    {
        float peak = 0.0f;
        for (int block = 0; block < blocks; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, noise.nextFloat() - 0.5f);
            hosted.instance->processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                {
                    const float y = buffer.getSample (channel, i);
                    peak = std::isfinite (y) ? std::max (peak, std::abs (y)) : INFINITY;
                }
        }
        return peak;
    }

    juce::Random noise { 17 };

    // The plug-in announces a new latency through the host's message loop, as in a DAW.
    int latencyOnceAnnounced (int expected)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        while (hosted.instance->getLatencySamples() != expected && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return hosted.instance->getLatencySamples();
    }

    // Plays a sine and returns the output level in dB relative to the input, once settled.
    double gainForSine (double frequency)
    {
        double inEnergy = 0.0, outEnergy = 0.0;
        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto x = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (block * blockSize + i) / sampleRate));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
                if (block >= 20)
                    inEnergy += (double) x * x;
            }
            hosted.instance->processBlock (buffer, midi);
            if (block >= 20)
                for (int i = 0; i < blockSize; ++i)
                    outEnergy += (double) buffer.getSample (1, i) * buffer.getSample (1, i);
        }
        return 10.0 * std::log10 (outEnergy / inEnergy);
    }
};
} // namespace

TEST_F (BundleProcessingTest, ReportsTheLatencyOfEachUpsamplingSettingAfterPrepare)
{
    EXPECT_EQ (hosted.instance->getLatencySamples(), 4) << "automatic at 44.1 kHz is eight times";

    const int expectedLatency[] { 0, 16, 8, 4, 4 };
    for (int setting = 0; setting <= 4; ++setting)
    {
        setAndDeliver (upsamplingIndex, (float) setting / 4.0f);
        reprepare();
        EXPECT_EQ (latencyOnceAnnounced (expectedLatency[setting]), expectedLatency[setting]) << "setting " << setting;
    }
}

TEST_F (BundleProcessingTest, ABoostedBellRaisesItsBandAndLeavesOthersAlone)
{
    setAndDeliver (bellGainIndex, 1.0f);
    setAndDeliver (bellFreqIndex, (float) (std::log10 (1000.0 / 16.0) / 3.09691));
    setAndDeliver (bellEnableIndex, 1.0f);

    EXPECT_NEAR (gainForSine (1000.0), 10.75, 0.3) << "+18 on a bell is a weight of 2.5: 1 + 2.5";
    EXPECT_NEAR (gainForSine (60.0), 0.0, 0.3);
}

TEST_F (BundleProcessingTest, HostBypassGivesTheInputDelayedByTheLatency)
{
    setAndDeliver (bellGainIndex, 1.0f);
    setAndDeliver (bellEnableIndex, 1.0f);
    setAndDeliver (hosted.instance->getBypassParameter()->getParameterIndex(), 1.0f);
    const int latency = hosted.instance->getLatencySamples();
    ASSERT_EQ (latency, 4);

    juce::Random random (3);
    std::vector<float> in, out;
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float x = random.nextFloat() - 0.5f;
            in.push_back (x);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, -x);
        }
        hosted.instance->processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            ASSERT_EQ (buffer.getSample (1, i), -buffer.getSample (0, i));
        }
    }

    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (out[i], i >= (size_t) latency ? in[i - (size_t) latency] : 0.0f) << "sample " << i;
}

// Two ways the engine once broke a mix: the high cut switched on at 32 kHz without upsampling
// (its 18 kHz lay above half the rate: infinite output), and a 48 dB low cut moved from 2 kHz to
// 16 Hz while the host bypassed the plug-in (a burst far above the signal when the bypass ended).
TEST_F (BundleProcessingTest, ALowRateAndABandMovedWhileBypassedStayWithinTheSignal)
{
    setAndDeliver (upsamplingIndex, 0.0f);
    reprepare (32000.0);
    setAndDeliver (highCutEnableIndex, 1.0f);
    EXPECT_LT (peakOfNoise (40), 1.0f) << "high cut at 32 kHz without upsampling";
    setAndDeliver (highCutEnableIndex, 0.0f);

    setAndDeliver (upsamplingIndex, 1.0f);
    reprepare (48000.0);
    setAndDeliver (lowCutSlopeIndex, 1.0f);
    setAndDeliver (lowCutFreqIndex, normalisedFrequency (2000.0));
    setAndDeliver (lowCutEnableIndex, 1.0f);
    peakOfNoise (20);

    const int bypass = hosted.instance->getBypassParameter()->getParameterIndex();
    setAndDeliver (bypass, 1.0f);
    setAndDeliver (lowCutFreqIndex, normalisedFrequency (16.0));
    peakOfNoise (10);
    setAndDeliver (bypass, 0.0f);
    const float comingBack = peakOfNoise (20), settled = peakOfNoise (60);
    EXPECT_LT (comingBack, 2.0f * settled) << "low cut moved while the host bypassed";
}

// A host that lets the user type a value asks the plug-in for its normalised value.
TEST_F (BundleProcessingTest, NoTypedTextReadsAsNaN)
{
    for (int index = 0; index < 42; ++index)
    {
        const float noNumber = parameter (index).getValueForText ("abc");
        for (const char* text : { "nan", "NaN", "-nan" })
        {
            const float v = parameter (index).getValueForText (text);
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << "index " << index << " reads \"" << text << "\" as " << v;
            EXPECT_EQ (v, noNumber) << "index " << index << " \"" << text << "\"";
        }
    }
}

namespace
{
// The setting that runs and receives the NaN, and a finite value the host sends to both later.
struct HostMove
{
    int index;
    float later;
};

// Two instances of the bundle fed the same noise; one of them also receives what a host should
// never send.
struct BundleHostValueTest : testing::TestWithParam<HostMove>
{
    static constexpr double rate = 48000.0;
    TempHome home;
    HostedPlugin hosted[2] { HostedPlugin::load (bundle, rate, blockSize), HostedPlugin::load (bundle, rate, blockSize) };
    juce::AudioBuffer<float> buffers[2] { { 2, blockSize }, { 2, blockSize } };
    juce::MidiBuffer midi;
    juce::Random noise { 5 };

    void SetUp() override
    {
        for (auto& h : hosted)
        {
            ASSERT_NE (h.instance, nullptr) << h.error;
            h.instance->enableAllBuses();
            h.instance->prepareToPlay (rate, blockSize);
        }
    }

    void TearDown() override
    {
        for (auto& h : hosted)
            if (h.instance != nullptr)
                h.instance->releaseResources();
    }

    juce::AudioProcessorParameter& parameter (int instance, int index) { return *hosted[instance].instance->getParameters()[index]; }

    void setBoth (int index, float normalised)
    {
        parameter (0, index).setValue (normalised);
        parameter (1, index).setValue (normalised);
    }

    // Plays white noise of peak 0.5 through both; returns the first block whose outputs differ
    // in any bit, or -1, and the larger output peak.
    std::pair<int, float> playAndCompare (int blocks)
    {
        float peak = 0.0f;
        for (int block = 0; block < blocks; ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffers[0].setSample (channel, i, noise.nextFloat() - 0.5f);
            buffers[1].makeCopyOf (buffers[0]);

            for (int k = 0; k < 2; ++k)
                hosted[k].instance->processBlock (buffers[k], midi);

            for (int channel = 0; channel < 2; ++channel)
            {
                if (std::memcmp (buffers[0].getReadPointer (channel), buffers[1].getReadPointer (channel), sizeof (float) * blockSize) != 0)
                    return { block, peak };
                for (int i = 0; i < blockSize; ++i)
                    peak = std::max (peak, std::abs (buffers[0].getSample (channel, i)));
            }
        }
        return { -1, peak };
    }
};
} // namespace

// A NaN reaches the plug-in as a parameter change in process and through setParamNormalized,
// while white noise runs through the low cut, a +10.8 dB bell and the high cut at 48 kHz. It once
// made every sample from then on inf or NaN (gains, frequencies, bandwidth), or dropped an
// integer or a switch to its lowest value.
TEST_P (BundleHostValueTest, ANaNFromTheHostLeavesTheSoundAsItWas)
{
    const auto [index, later] = GetParam();
    setBoth (30, 1.0f);
    setBoth (5, (10.8f + 18.0f) / 36.0f);
    setBoth (33, 1.0f);
    setBoth (36, 1.0f);
    ASSERT_EQ (playAndCompare (8).first, -1);

    parameter (1, index).setValue (std::numeric_limits<float>::quiet_NaN());
    const auto [differs, peak] = playAndCompare (24);
    EXPECT_EQ (differs, -1) << "the output changed";
    EXPECT_GT (peak, 0.1f);

    setBoth (index, later);
    EXPECT_EQ (playAndCompare (8).first, -1) << "a value set after the NaN";
}

// Band 4's frequency, gain and bandwidth, the high cut's frequency, the output gain, the high
// cut's slope and its switch.
INSTANTIATE_TEST_SUITE_P (SevenSettings, BundleHostValueTest,
                          testing::Values (HostMove { 12, 0.6f }, HostMove { 5, 0.3f }, HostMove { 19, 0.6f },
                                           HostMove { 15, 0.8f }, HostMove { 1, 0.45f }, HostMove { 29, 1.0f },
                                           HostMove { 36, 0.0f }),
                          [] (const testing::TestParamInfo<HostMove>& info) { return "index" + std::to_string (info.param.index); });
