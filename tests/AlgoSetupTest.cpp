/*
 * Checks what preparing sets up on the engine: the upsampling factor, reported latency and
 * crossfade length over a range of rates and settings, the output gain, and band and feedback
 * designs against a reference. The remaining tests compare one plug-in's output with a second
 * one's, sample for sample.
 */
#include "EngineFixture.h"
#include "EngineReference.h"

namespace
{
using AlgoSetupTest = EngineFixture;

void expectDesign (const CoefficientSet& set, const Reference::Design& expected)
{
    const Reference::Real values[] { expected.section.b0, expected.section.b1, expected.section.b2,
                                     expected.section.a1, expected.section.a2 };
    for (int i = 0; i < 5; ++i)
    {
        // A reference value of exactly zero cannot be a divisor, so that coefficient must be
        // exactly zero; every other one must match within a relative 1e-12.
        if (values[i] == 0)
            EXPECT_EQ (set.values[i], 0.0) << "coefficient " << i;
        else
            EXPECT_NEAR (set.values[i] / (double) values[i], 1.0, 1e-12) << "coefficient " << i;
    }
    EXPECT_EQ (set.sectionCount, expected.sections);
}
} // namespace

TEST_F (AlgoSetupTest, ConstructionReportsTheLatencyOfTheAutomaticDefault)
{
    // Before any prepare the latency is already 4, which the automatic setting gives below 50 kHz
    // in the cases that follow.
    EXPECT_EQ (plugin->upsamplingParam->get(), 4);
    EXPECT_EQ (plugin->getLatencySamples(), 4);
}

TEST_F (AlgoSetupTest, PrepareFixesFactorLatencyAndCrossfadeLength)
{
    struct Case
    {
        double fs;
        int setting, factor, latency, crossfade;
    };
    // Setting 4 chooses by rate: factor 8 below 50 kHz, 4 below 100 kHz, else 2; settings 0 to 3
    // give 1 << setting. Latency is 32 / factor (8 → 4, 2 → 16), and 0 at factor 1. The crossfade
    // is fs / 100 rounded down, so 49999 Hz gives 499.
    const Case cases[] { { 44100, 4, 8, 4, 441 },   { 49999, 4, 8, 4, 499 },      { 50000, 4, 4, 8, 500 },
                         { 96000, 4, 4, 8, 960 },   { 100000, 4, 2, 16, 1000 },   { 192000, 4, 2, 16, 1920 },
                         { 8000, 4, 8, 4, 80 },     { 384000, 4, 2, 16, 3840 },   { 48000, 0, 1, 0, 480 },
                         { 48000, 1, 2, 16, 480 },  { 48000, 2, 4, 8, 480 },      { 48000, 3, 8, 4, 480 },
                         { 192000, 0, 1, 0, 1920 }, { 192000, 3, 8, 4, 1920 } };

    for (const auto& c : cases)
    {
        prepare (c.fs, c.setting);
        EXPECT_EQ (plugin->algo->getUpsamplingFactor(), c.factor) << c.fs << " Hz, setting " << c.setting;
        EXPECT_EQ (plugin->getLatencySamples(), c.latency) << c.fs << " Hz, setting " << c.setting;
        EXPECT_EQ (plugin->algo->getCrossfadeLength(), c.crossfade) << c.fs << " Hz, setting " << c.setting;
    }
}

TEST_F (AlgoSetupTest, AnUpsamplingChangeWaitsForTheNextPrepare)
{
    prepare (44100, 4);
    // The value 1 selects factor 2, yet the run must leave factor 8 and latency 4 in place until
    // prepareToPlay.
    set (plugin->upsamplingParam, 1.0f);
    run (noise (1000));

    EXPECT_EQ (plugin->algo->getUpsamplingFactor(), 8);
    EXPECT_EQ (plugin->getLatencySamples(), 4);

    plugin->prepareToPlay (44100, 512);
    EXPECT_EQ (plugin->algo->getUpsamplingFactor(), 2);
    EXPECT_EQ (plugin->getLatencySamples(), 16);
}

TEST_F (AlgoSetupTest, OutputGainFactorIsTheFactorTimesTheGainInSinglePrecision)
{
    set (plugin->volGainParam, 6.0f);
    prepare (48000, 2);

    // At 48 kHz, setting 2 gives factor 4, so dividing by 4 leaves only the gain; +6 dB is about
    // 1.995.
    const double gain = plugin->algo->getOutputGainFactor() / 4.0;
    EXPECT_EQ (gain, (double) (float) gain) << "the gain is a single-precision value";
    EXPECT_NEAR (gain, std::pow (10.0, 6.0 / 20.0), 1e-6);
}

TEST_F (AlgoSetupTest, DesignsFollowTheirFormulas)
{
    struct Case
    {
        int band, slope;
        float freq, bw;
        double fs;
        int setting, factor;
    };
    const Case cases[] { { 0, 0, 100.0f, 1.0f, 48000, 0, 1 },   { 0, 2, 250.0f, 1.0f, 44100, 4, 8 },
                         { 0, 3, 19000.0f, 1.0f, 48000, 1, 2 }, { 1, 1, 80.0f, 1.0f, 96000, 4, 4 },
                         { 2, 1, 300.0f, 0.1f, 48000, 3, 8 },   { 3, 1, 2000.0f, 0.5f, 48000, 1, 2 },
                         { 4, 1, 12000.0f, 3.0f, 44100, 0, 1 }, { 5, 1, 12500.0f, 1.0f, 48000, 3, 8 },
                         { 6, 0, 18000.0f, 1.0f, 48000, 0, 1 }, { 6, 3, 5000.0f, 1.0f, 192000, 4, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "band " << c.band << ", slope " << c.slope << ", " << c.freq << " Hz, x" << c.factor);
        setBand (*plugin, c.band, 6.0f, c.freq, c.bw, c.slope);
        prepare (c.fs, c.setting);
        ASSERT_EQ (plugin->algo->getUpsamplingFactor(), c.factor);

        const auto b = (size_t) c.band;
        // Frequency and bandwidth are read back from the parameters, so the reference designs with
        // the values they hold, at the oversampled rate, e.g. 44100 × 8 = 352800 Hz in the second
        // case.
        const auto expected = Reference::design (c.band, c.slope, plugin->freqParams[b]->get(), plugin->bwParams[b]->get(),
                                                 c.fs * c.factor);
        expectDesign (plugin->algo->getBandCoefficients (c.band), expected);
    }
}

TEST_F (AlgoSetupTest, SlopeIndexGivesOneTwoOrFourSectionsOnBothCuts)
{
    // Slope indexes 0 to 3 give 1, 1, 2 and 4 sections; index 0 is first order, so b2 and a2 are
    // zero, while the others have a nonzero a2.
    const int expectedSections[] { 1, 1, 2, 4 };

    for (int slope = 0; slope <= 3; ++slope)
    {
        set (plugin->slopeParams[0], (float) slope);
        set (plugin->slopeParams[6], (float) slope);
        prepare (48000, 0);

        for (int band : { 0, 6 })
        {
            const auto& set = plugin->algo->getBandCoefficients (band);
            EXPECT_EQ (set.sectionCount, expectedSections[slope]) << "band " << band << ", slope " << slope;
            EXPECT_EQ (plugin->algo->getFilter (band).getNumSections(), expectedSections[slope]);
            if (slope == 0)
            {
                EXPECT_EQ (set.values[2], 0.0) << "first order: b2 is 0";
                EXPECT_EQ (set.values[4], 0.0) << "first order: a2 is 0";
            }
            else
            {
                EXPECT_NE (set.values[4], 0.0);
            }
        }
    }
}

TEST_F (AlgoSetupTest, FeedbackPoleLiesAtTheInputRate)
{
    const double approximatePole[] { 0.0019, 0.0432, 0.2079, 0.4559 };

    for (int setting = 0; setting <= 3; ++setting)
    {
        prepare (44100, setting);
        const int factor = 1 << setting;
        const auto& set = plugin->algo->getFeedbackCoefficients();
        // The feedback lowpass has one section and a1 is minus its pole; at 44.1 kHz the pole
        // rises with factors 1, 2, 4 and 8 and must match within 5e-5.
        const double pole = -set.values[3];

        EXPECT_NEAR (pole, approximatePole[setting], 5e-5) << "x" << factor;
        expectDesign (set, { Reference::feedbackLowpass (factor), 1 });
    }
}

// After prepare every smoother sits on its parameter's value: a plug-in prepared again after a
// change sounds exactly like one that had the value all along.
TEST_F (AlgoSetupTest, PrepareLeavesEverySmootherAtRest)
{
    auto reference = makePlugin();
    for (auto* p : { plugin.get(), reference.get() })
        setBand (*p, 3, 12.0f, 1000.0f, 1.0f);

    // The first prepare puts the smoothers on 5000 Hz and -9 dB; after the values return, the
    // second prepare must leave no ramp from them, or the left outputs would differ.
    set (plugin->freqParams[3], 5000.0f);
    set (plugin->volGainParam, -9.0f);
    prepare (48000, 2);
    set (plugin->freqParams[3], 1000.0f);
    set (plugin->volGainParam, 0.0f);
    prepare (48000, 2);
    prepare (*reference, 48000, 2);

    const auto in = noise (4096);
    EXPECT_EQ (run (in).left, run (*reference, in).left);
}

// A new target ramps over floor (0.02 × fs) input samples and then sits exactly on the target.
TEST_F (AlgoSetupTest, AFrequencyChangeRampsOverTwentyMilliseconds)
{
    auto reference = makePlugin();
    setBand (*plugin, 0, 0.0f, 100.0f, 1.0f, 2);
    setBand (*reference, 0, 0.0f, 400.0f, 1.0f, 2);
    prepare (48000, 1);
    prepare (*reference, 48000, 1);
    // Pointers into the live coefficient sets, so later runs show through them.
    const auto* target = reference->algo->getBandCoefficients (0).values;
    const auto* ramped = plugin->algo->getBandCoefficients (0).values;

    set (plugin->freqParams[0], 400.0f);
    // 0.02 × 48000 = 960 input samples; 959 in blocks of 512 (512 + 447) stops one short, and one
    // more sample lands exactly on the target.
    run (noise (959), 512);
    EXPECT_NE (ramped[0], target[0]) << "still on its way after 959 samples";

    run (noise (1));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (ramped[i], target[i]) << "on the target after 960 samples";
}

TEST_F (AlgoSetupTest, GainsOfTheLowAndHighCutChangeNothing)
{
    auto reference = makePlugin();
    for (auto* p : { plugin.get(), reference.get() })
    {
        enableEveryBand (*p);
        prepare (*p, 48000, 1);
    }

    // Bands 0 and 6 are the low and high cut; their gains change after prepare, so any effect
    // would show in the run, yet both channels must equal the reference exactly.
    set (plugin->gainParams[0], 18.0f);
    set (plugin->gainParams[6], -18.0f);

    const auto in = noise (4096);
    const auto out = run (in);
    const auto expected = run (*reference, in);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}
