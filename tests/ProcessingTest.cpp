#include "EngineFixture.h"
#include "EngineReference.h"
#include "PluginSettings.h"

#include <atomic>
#include <thread>
#include <tuple>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace
{
using ProcessingTest = EngineFixture;

Stereo delayed (const Stereo& in, size_t delay)
{
    Stereo out (in.size());
    for (size_t i = delay; i < in.size(); ++i)
    {
        out.left[i] = in.left[i - delay];
        out.right[i] = in.right[i - delay];
    }
    return out;
}

// The floating-point control state the engine must restore (flush-to-zero and friends).
unsigned floatingPointMode()
{
#if defined(__SSE__)
    return _mm_getcsr();
#else
    return 0;
#endif
}

struct ChangeCounter : juce::ChangeListener
{
    int count = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
};
} // namespace

TEST_F (ProcessingTest, WithEveryBandOffTheInputPassesExactly)
{
    prepare (48000, 0);
    const auto in = noise (5000);
    const auto out = run (in, 333);
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
}

TEST_F (ProcessingTest, UpsamplingDelaysTheInputExactlyByTheReportedLatency)
{
    const std::pair<int, size_t> cases[] { { 1, 16 }, { 2, 8 }, { 3, 4 } };
    const auto in = noise (3000);

    for (const auto& [setting, delay] : cases)
    {
        prepare (48000, setting);
        EXPECT_EQ ((size_t) plugin->getLatencySamples(), delay);
        const auto out = run (in);
        const auto expected = delayed (in, delay);
        EXPECT_EQ (out.left, expected.left) << "setting " << setting;
        EXPECT_EQ (out.right, expected.right) << "setting " << setting;
    }
}

TEST_F (ProcessingTest, HostBypassGivesTheInputDelayedByTheLatencyWhateverTheSettings)
{
    enableEveryBand (*plugin);
    set (plugin->modeParam, 4.0f);
    set (plugin->volGainParam, 7.0f);
    const auto in = noise (3000);

    for (float bypass : { 0.0f, 1.0f })
        for (int setting = 0; setting <= 3; ++setting)
        {
            set (plugin->bypassParam, bypass);
            prepare (96000, setting);
            const auto out = run (in, 256, true);
            const auto expected = delayed (in, (size_t) plugin->getLatencySamples());
            EXPECT_EQ (out.left, expected.left) << "setting " << setting << ", bypass " << bypass;
            EXPECT_EQ (out.right, expected.right) << "setting " << setting << ", bypass " << bypass;
        }
}

// The impulse response through the plug-in, transformed at a spread of frequencies, against the
// response the structure gives for the same settings (designs, summing and the cutting bands'
// loop, zero stuffing, decimation filter and its aliases: with upsampling the loop's response at
// each image of a frequency, weighted by the decimation filter there, folds back onto it).
TEST_F (ProcessingTest, MeasuredResponsesMatchTheStructure)
{
    struct Case
    {
        const char* name;
        std::function<void (JucePlugin&)> setUp;
    };
    std::vector<Case> cases {
        { "boosting bell", [] (JucePlugin& p) { setBand (p, 3, 18.0f, 1000.0f, 1.0f); } },
        { "cutting bell", [] (JucePlugin& p) { setBand (p, 2, -18.0f, 500.0f, 2.0f); } },
        { "shelf pair", [] (JucePlugin& p) { setBand (p, 1, 12.0f, 200.0f); setBand (p, 5, -8.0f, 3000.0f); } },
        { "low shelf cut", [] (JucePlugin& p) { setBand (p, 1, -18.0f, 300.0f); } },
        { "high shelf cut", [] (JucePlugin& p) { setBand (p, 5, -18.0f, 1000.0f); } },
        { "bell cut at 2 kHz", [] (JucePlugin& p) { setBand (p, 3, -18.0f, 2000.0f, 1.3f); } },
        { "bell cut at 4 kHz", [] (JucePlugin& p) { setBand (p, 4, -18.0f, 4000.0f, 1.3f); } },
        { "narrow bell cut at 15 kHz", [] (JucePlugin& p) { setBand (p, 3, -12.0f, 15000.0f, 0.5f); } },
    };
    for (int slope = 0; slope <= 3; ++slope)
    {
        cases.push_back ({ "low cut", [slope] (JucePlugin& p) { setBand (p, 0, 0.0f, 300.0f, 1.0f, slope); } });
        cases.push_back ({ "high cut", [slope] (JucePlugin& p) { setBand (p, 6, 0.0f, 3000.0f, 1.0f, slope); } });
    }

    constexpr double fs = 48000;
    for (int setting : { 0, 3 })
        for (const auto& c : cases)
        {
            auto p = makePlugin();
            c.setUp (*p);
            prepare (*p, fs, setting);
            const int factor = p->algo->getUpsamplingFactor();
            SCOPED_TRACE (testing::Message() << c.name << ", slope " << p->slopeParams[0]->get() << "/"
                                             << p->slopeParams[6]->get() << ", x" << factor);

            const auto h = run (*p, impulse (16384), 4096).left;
            for (double f = 20.0; f < 21000.0; f *= 1.25)
            {
                const auto w = (Reference::Real) (Reference::twoPi * f / fs);
                const auto predicted = Reference::predictedResponse (*p, fs, factor, w);
                const auto measured = Reference::measuredResponse (h, w);
                if (std::abs (predicted) > 1e-3)
                    EXPECT_NEAR (Reference::dB (measured), Reference::dB (predicted), 1e-4) << f << " Hz";
                else
                    EXPECT_NEAR ((double) std::abs (measured), (double) std::abs (predicted), 1e-7) << f << " Hz";
            }
        }
}

// The predictions above are the structure's; these are what a user expects of it. Without
// upsampling, so that neither the decimation filter's passband (0.978 at 0 Hz at eight times)
// nor its aliases move the levels.
TEST_F (ProcessingTest, BandsShapeTheSoundAsAnEqualiserShould)
{
    constexpr double fs = 48000;
    const auto gainAt = [] (JucePlugin& p, double f) {
        const auto h = run (p, impulse (16384), 4096).left;
        return Reference::dB (Reference::measuredResponse (h, (Reference::Real) (Reference::twoPi * f / fs)));
    };
    const auto prepared = [] (int band, float gain, float freq, int slope) {
        auto p = makePlugin();
        setBand (*p, band, gain, freq, 1.0f, slope);
        prepare (*p, fs, 0);
        return p;
    };
    const double fullWeight = 20.0 * std::log10 (3.5);

    auto boost = prepared (3, 18.0f, 1000.0f, 1);
    EXPECT_NEAR (gainAt (*boost, 1000.0), fullWeight, 0.01);
    EXPECT_NEAR (gainAt (*boost, 50.0), 0.0, 0.1);

    auto cut = prepared (3, -18.0f, 1000.0f, 1);
    EXPECT_NEAR (gainAt (*cut, 1000.0), -fullWeight, 0.1);
    EXPECT_NEAR (gainAt (*cut, 50.0), 0.0, 0.1);

    // A cut only cuts: high up or deep, it raises no frequency beside its dip.
    for (const auto& [gain, freq, bw] : { std::tuple (-12.0f, 15000.0f, 0.5f), std::tuple (-18.0f, 4000.0f, 1.3f) })
    {
        auto p = makePlugin();
        setBand (*p, 3, gain, freq, bw);
        prepare (*p, fs, 0);
        const auto h = run (*p, impulse (16384), 4096).left;
        for (double f = 20.0; f < 20000.0; f *= 1.05)
            ASSERT_LT (Reference::dB (Reference::measuredResponse (h, (Reference::Real) (Reference::twoPi * f / fs))), 0.05)
                << gain << " dB at " << freq << " Hz, measured at " << f << " Hz";
    }

    // The corner's loss, and slopes of 6, 12, 24 and 48 dB per octave well below the corner.
    const double cornerLoss[] { -3.0, -3.01, -6.02, -12.04 };
    for (int slope = 0; slope <= 3; ++slope)
    {
        auto lowCut = prepared (0, 0.0f, 2000.0f, slope);
        EXPECT_NEAR (gainAt (*lowCut, 2000.0), cornerLoss[slope], 0.05) << "slope " << slope;
        const double perOctave = slope == 0 ? 6.0 : 12.0 * (1 << (slope - 1));
        EXPECT_NEAR (gainAt (*lowCut, 500.0) - gainAt (*lowCut, 250.0), perOctave, 0.3) << "slope " << slope;
    }
}

// A gain change on a switched-off band leaves its ramp pending, so that band is redesigned on
// every sample without effect on the sound, and the engine keeps working sample by sample.
// Whatever the mode, factor or bypass, that gives exactly what the settled engine gives.
TEST_F (ProcessingTest, APendingRampOnASwitchedOffBandChangesNothing)
{
    const auto in = noise (1500, 4);

    for (int setting = 0; setting <= 3; ++setting)
        for (int mode = 0; mode <= 4; ++mode)
            for (bool hostBypass : { false, true })
            {
                auto pending = makePlugin();
                auto settled = makePlugin();
                for (auto* p : { pending.get(), settled.get() })
                {
                    enableEveryBand (*p);
                    set (p->enaParams[2], 0.0f);
                    set (p->modeParam, (float) mode);
                    set (p->volGainParam, -4.5f);
                    prepare (*p, 44100, setting);
                }
                set (pending->gainParams[2], 7.0f);

                const auto out = run (*pending, in, 300, hostBypass);
                const auto expected = run (*settled, in, 300, hostBypass);
                ASSERT_EQ (out.left, expected.left) << "setting " << setting << ", mode " << mode << ", host bypass " << hostBypass;
                ASSERT_EQ (out.right, expected.right) << "setting " << setting << ", mode " << mode << ", host bypass " << hostBypass;
            }
}

TEST_F (ProcessingTest, FloatAndDoubleProcessingAgree)
{
    auto reference = makePlugin();
    for (auto* p : { plugin.get(), reference.get() })
    {
        enableEveryBand (*p);
        prepare (*p, 44100, 2);
    }

    // Inputs that single precision holds exactly.
    auto in = noise (6000, 3);
    for (auto* channel : { &in.left, &in.right })
        for (auto& v : *channel)
            v = (double) (float) v;

    juce::AudioBuffer<float> floats (2, 500);
    juce::AudioBuffer<double> doubles (2, 500);
    juce::MidiBuffer midi;

    for (int block = 0; block < 12; ++block)
    {
        // Switching and automation between blocks, the same for both.
        for (auto* p : { plugin.get(), reference.get() })
        {
            set (p->modeParam, (float) (block % 5));
            set (p->enaParams[(size_t) (block % 7)], (float) (block % 2));
            set (p->gainParams[2], (float) block - 6.0f);
            set (p->bypassParam, block == 9 ? 1.0f : 0.0f);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 500; ++i)
            {
                const double x = (ch == 0 ? in.left : in.right)[(size_t) (block * 500 + i)];
                floats.setSample (ch, i, (float) x);
                doubles.setSample (ch, i, x);
            }

        plugin->processBlock (floats, midi);
        reference->processBlock (doubles, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 500; ++i)
                ASSERT_EQ (floats.getSample (ch, i), (float) doubles.getSample (ch, i)) << "block " << block << ", sample " << i;
    }

    EXPECT_EQ (plugin->peakHold[0].load(), reference->peakHold[0].load());
    EXPECT_EQ (plugin->peakHold[1].load(), reference->peakHold[1].load());
}

// Slopes, enables and mode are polled even when there is nothing to process; the fades and the
// rebuilt filters then start with the next block.
TEST_F (ProcessingTest, ABlockOfNoSamplesStillStartsTheSwitches)
{
    auto reference = makePlugin();
    for (auto* p : { plugin.get(), reference.get() })
    {
        enableEveryBand (*p);
        prepare (*p, 48000, 1);
    }
    const auto in = noise (4000);
    run (in);
    run (*reference, in);

    for (auto* p : { plugin.get(), reference.get() })
    {
        set (p->enaParams[3], 0.0f);
        set (p->slopeParams[0], 1.0f);
        set (p->modeParam, 3.0f);
    }

    juce::AudioBuffer<double> empty (2, 0);
    juce::MidiBuffer midi;
    plugin->processBlock (empty, midi);

    const auto out = run (in);
    const auto expected = run (*reference, in);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
    EXPECT_EQ (plugin->peakHold[0].load(), reference->peakHold[0].load());
}

TEST_F (ProcessingTest, ABusyEngineGivesASilentBlockAndNothingElse)
{
    auto reference = makePlugin();
    for (auto* p : { plugin.get(), reference.get() })
    {
        enableEveryBand (*p);
        prepare (*p, 48000, 2);
    }
    const auto in = noise (2048);
    run (in);
    run (*reference, in);
    set (plugin->enaParams[2], 0.0f);
    set (reference->enaParams[2], 0.0f);
    plugin->peakHold[0] = 0.25f;
    reference->peakHold[0] = 0.25f;

    juce::AudioBuffer<float> buffer (3, 300);
    for (int ch = 0; ch < 3; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 300);
    juce::MidiBuffer midi;

    const auto fpMode = floatingPointMode();
    plugin->algo->getEngineLock().enter();
    plugin->processBlock (buffer, midi);
    plugin->algo->getEngineLock().exit();
    EXPECT_EQ (floatingPointMode(), fpMode) << "the floating-point mode is restored";

    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f);
    EXPECT_EQ (plugin->peakHold[0].load(), 0.25f);

    // Nothing moved: the next blocks sound as if the busy one never happened.
    const auto out = run (in);
    const auto expected = run (*reference, in);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}

TEST_F (ProcessingTest, TheAnalyzerGetsTheLatestBlockEvery1024SamplesWhileTheLastOneIsTaken)
{
    ASSERT_TRUE (PluginSettings::isAnalyzerEnabled()) << "a new preferences file turns the analyzer on";
    setBand (*plugin, 3, 9.0f, 3000.0f);
    prepare (48000, 2);
    ChangeCounter messages;
    plugin->algo->addChangeListener (&messages);
    auto& ready = plugin->analyzerBlockReady;
    const auto& block = *plugin->analyzerBuffer;

    const auto in = noise (8192, 7);
    std::vector<double> mono;
    size_t position = 0;
    const auto play = [&] (size_t n) {
        const auto out = run (slice (in, position, n), 200);
        for (size_t i = 0; i < n; ++i)
            mono.push_back ((out.left[i] + out.right[i]) * 0.5);
        position += n;
        plugin->algo->deliverPendingChangeMessage();
        plugin->algo->dispatchPendingMessages();
    };

    play (1); // the first sample meets the first hop: an empty ring
    EXPECT_TRUE (ready.load());
    EXPECT_EQ (messages.count, 1);
    EXPECT_EQ (block[0], 0.0);

    ready = false;
    play (1023);
    EXPECT_FALSE (ready.load()) << "no hop within the first 1024 samples";
    EXPECT_EQ (messages.count, 1);

    play (1); // sample 1024: the ring holds 1024 zeros and then the first 1024 outputs
    ASSERT_TRUE (ready.load());
    EXPECT_EQ (messages.count, 2);
    for (size_t i = 0; i < 1024; ++i)
    {
        ASSERT_EQ (block[i], 0.0);
        ASSERT_EQ (block[1024 + i], mono[i]);
    }

    play (1024); // the block is not taken: nothing is copied, but the message still goes out
    EXPECT_EQ (messages.count, 3);
    EXPECT_EQ (block[1024], mono[0]);
    EXPECT_TRUE (ready.load()) << "without an editor the processor leaves the block ready";

    ready = false;
    play (1024); // sample 3072: the latest 2048 outputs, oldest first
    ASSERT_TRUE (ready.load());
    EXPECT_EQ (messages.count, 4);
    for (size_t i = 0; i < 2048; ++i)
        ASSERT_EQ (block[i], mono[1024 + i]);

    // Switched off, the analyzer neither copies nor calls.
    PluginSettings::setValue (PluginSettings::analyzerEnabled, "0");
    ready = false;
    play (2048);
    EXPECT_FALSE (ready.load());
    EXPECT_EQ (messages.count, 4);
    plugin->algo->removeChangeListener (&messages);
}

TEST_F (ProcessingTest, BuffersWithFewerThanTwoChannelsAreProcessedWithinBounds)
{
    auto reference = makePlugin();
    for (auto* p : { plugin.get(), reference.get() })
    {
        enableEveryBand (*p);
        prepare (*p, 48000, 3);
    }

    const auto in = noise (1000);
    auto silentRight = in;
    std::fill (silentRight.right.begin(), silentRight.right.end(), 0.0);
    const auto expected = run (*reference, silentRight);

    juce::AudioBuffer<double> mono (1, 1000);
    std::copy (in.left.begin(), in.left.end(), mono.getWritePointer (0));
    juce::MidiBuffer midi;
    plugin->processBlock (mono, midi);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (mono.getSample (0, i), expected.left[(size_t) i]) << "the missing right channel reads as silence";

    juce::AudioBuffer<float> none (0, 1000);
    plugin->processBlock (none, midi);
    plugin->processBlockBypassed (none, midi);
}

TEST_F (ProcessingTest, NonFiniteAndDenormalInputNeitherCrashesNorStaysAfterPrepare)
{
    enableEveryBand (*plugin);
    prepare (48000, 3);

    auto bad = noise (4096);
    bad.left[10] = std::numeric_limits<double>::quiet_NaN();
    bad.right[20] = std::numeric_limits<double>::infinity();
    bad.left[30] = -std::numeric_limits<double>::infinity();
    for (size_t i = 2000; i < 4096; ++i)
        bad.left[i] = bad.right[i] = std::numeric_limits<double>::denorm_min() * (double) i;
    run (bad);

    plugin->prepareToPlay (48000, 512);
    EXPECT_TRUE (allFinite (run (noise (4096))));

    // Denormal input alone does no harm.
    plugin->prepareToPlay (48000, 512);
    auto tiny = constant (4096, std::numeric_limits<double>::denorm_min(), -1e-310);
    EXPECT_TRUE (allFinite (run (tiny)));
}

// A NaN or an infinity from the host is taken as silence: the output is exactly what the same
// signal with 0 there gives, and finite throughout, processed or bypassed by the host.
TEST_F (ProcessingTest, NonFiniteInputIsTakenAsSilence)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto bad = noise (3000, 8);
    auto silenced = bad;
    for (size_t i : { 100, 101, 777, 2900 })
    {
        bad.left[i] = i % 2 == 0 ? nan : inf;
        bad.right[i] = -inf;
        silenced.left[i] = silenced.right[i] = 0.0;
    }

    for (int setting : { 0, 3 })
        for (bool hostBypass : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "setting " << setting << ", host bypass " << hostBypass);
            auto hit = makePlugin();
            auto clean = makePlugin();
            for (auto* p : { hit.get(), clean.get() })
            {
                enableEveryBand (*p);
                prepare (*p, 48000, setting);
            }

            const auto out = run (*hit, bad, 256, hostBypass);
            EXPECT_TRUE (allFinite (out));
            const auto expected = run (*clean, silenced, 256, hostBypass);
            EXPECT_EQ (out.left, expected.left);
            EXPECT_EQ (out.right, expected.right);
        }
}

// A finite input too large for the gains overflows inside the filters. The state that the
// overflow spoils is dropped at the end of its block: from the next block on the engine sounds
// exactly like a freshly prepared one.
TEST_F (ProcessingTest, AnOverflowIsForgottenAfterItsBlock)
{
    const auto later = noise (3000, 9);

    for (int setting : { 0, 3 })
    {
        SCOPED_TRACE (testing::Message() << "setting " << setting);
        auto hit = makePlugin();
        auto fresh = makePlugin();
        for (auto* p : { hit.get(), fresh.get() })
        {
            enableEveryBand (*p);
            prepare (*p, 48000, setting);
        }

        run (*hit, noise (1000, 8));
        auto block = noise (256, 10);
        block.left[100] = std::numeric_limits<double>::max();
        ASSERT_FALSE (allFinite (run (*hit, block))) << "the block overflows";

        const auto out = run (*hit, later);
        const auto expected = run (*fresh, later);
        EXPECT_EQ (out.left, expected.left);
        EXPECT_EQ (out.right, expected.right);
    }
}

TEST_F (ProcessingTest, EverySampleRateAndHugeBlocksGiveFiniteOutput)
{
    enableEveryBand (*plugin);
    const auto in = noise (1 << 16);

    for (double fs : { 8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 })
    {
        prepare (fs, 4);
        EXPECT_TRUE (allFinite (run (in, (int) in.size()))) << fs << " Hz";
    }

    // Without upsampling the top bands lie beyond Nyquist at 8 kHz; they act just below it.
    prepare (8000, 0);
    EXPECT_TRUE (allFinite (run (in, (int) in.size()))) << "8000 Hz without upsampling";

    // Rates no host should ask for, at every upsampling setting: every band lies beyond Nyquist.
    const auto shortIn = slice (in, 0, 4096);
    for (double fs : { 1.0, 7.0, 100.0, 1000.0, 4000.0 })
        for (int upsampling = 0; upsampling <= 4; ++upsampling)
        {
            prepare (fs, upsampling);
            EXPECT_TRUE (allFinite (run (shortIn))) << fs << " Hz, upsampling setting " << upsampling;
        }
}

// Below 50 Hz a ramp of 20 ms has no steps; a change of the output gain or of a frequency still
// takes effect at the next block instead of waiting for the next prepare: the output is then the
// one of a processor prepared with the new value.
TEST_F (ProcessingTest, ChangesTakeEffectAtRatesBelowFiftyHertz)
{
    const auto first = noise (64, 61), second = noise (64, 62);

    for (double fs : { 1.0, 7.0, 49.0 })
    {
        SCOPED_TRACE (testing::Message() << fs << " Hz");
        auto changed = makePlugin();
        auto prepared = makePlugin();
        for (auto* p : { changed.get(), prepared.get() })
        {
            set (p->freqParams[6], 16.0f);
            set (p->enaParams[6], 1.0f);
        }
        set (prepared->volGainParam, -18.0f);
        for (auto* p : { changed.get(), prepared.get() })
        {
            prepare (*p, fs, 0);
            run (*p, first);
        }

        set (changed->volGainParam, -18.0f);
        const auto out = run (*changed, second), expected = run (*prepared, second);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out.left[i], expected.left[i], 1e-6 * std::abs (expected.left[i])) << "sample " << i;

        set (changed->freqParams[6], 12000.0f);
        set (prepared->freqParams[6], 12000.0f);
        prepare (*prepared, fs, 0);
        run (*changed, first);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (changed->algo->getBandCoefficients (6).values[i], prepared->algo->getBandCoefficients (6).values[i]) << "value " << i;
    }
}

// Every parameter automated from another thread while blocks run, with prepares in between:
// nothing may crash, read out of bounds or hold the audio thread up.
TEST_F (ProcessingTest, AutomationOnAnotherThreadWhileAudioRuns)
{
    enableEveryBand (*plugin);
    prepare (48000, 3);

    std::atomic<bool> running { true };
    std::thread automation ([&] {
        std::mt19937 random (11);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        auto& parameters = plugin->getParameters();
        while (running.load())
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost (value (random));
    });

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        std::mt19937 random (5);
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
        for (int block = 0; block < 400; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, sample (random));
            if (block % 3 == 0)
                plugin->processBlockBypassed (buffer, midi);
            else
                plugin->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 5; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        plugin->prepareToPlay (48000, 256);
    }

    audio.join();
    running = false;
    automation.join();

    // The storm leaves nothing behind: with every band off the engine passes audio unchanged.
    for (int band = 0; band < Parameters::numBands; ++band)
        set (plugin->enaParams[(size_t) band], 0.0f);
    set (plugin->bypassParam, 0.0f);
    set (plugin->modeParam, 0.0f);
    set (plugin->volGainParam, 0.0f);
    prepare (48000, 0);
    const auto in = noise (1024, 3);
    const auto out = run (in);
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
}
