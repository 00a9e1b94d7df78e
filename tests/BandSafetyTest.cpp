// What keeps the output sane where the settings alone would not: bands set above half the running
// rate act at a limit just below it, and a band redesigned while it did not run comes back from
// silence.
#include "EngineFixture.h"

#include <string>

namespace
{
using BandSafetyTest = EngineFixture;

// Mean power over both channels from a sample on, past the filters' start.
double powerFrom (const Stereo& s, size_t from)
{
    return energy (s, from, s.size() - from) / (double) (2 * (s.size() - from));
}

double decibels (double ratio) { return 10.0 * std::log10 (ratio); }
} // namespace

// Low rates, with and without upsampling: every band at 20 kHz, cuts with every slope, bells and
// shelves at both gain extremes with the narrowest and widest bandwidth. The output stays finite;
// a low cut of 12 dB per octave and steeper removes most of white noise, and such a high cut
// acting at the limit leaves it nearly whole. (Where the running rate puts 20 kHz below the limit
// the high cut is the one asked for, and a steep one takes off the top of the band: 1.6 dB of
// white noise at 39 kHz, four times upsampled.)
TEST_F (BandSafetyTest, BandsAboveHalfTheRunningRateActAtTheLimit)
{
    struct Case
    {
        int band, slope;
        float gain, bw;
    };
    std::vector<Case> cases;
    for (int band : { 0, 6 })
        for (int slope = 0; slope <= 3; ++slope)
            cases.push_back ({ band, slope, 0.0f, 1.0f });
    for (int band = 1; band <= 5; ++band)
        for (float gain : { -18.0f, 18.0f })
            for (float bw : { 0.1f, 4.0f })
                cases.push_back ({ band, 1, gain, bw });

    const auto in = noise (8192, 31);
    const size_t from = 2048;
    const double inPower = powerFrom (in, from);

    for (double fs : { 8000.0, 11025.0, 16000.0, 22050.0, 24000.0, 32000.0, 37800.0, 39000.0 })
        for (int upsampling : { 0, 1, 2 })
            for (const auto& c : cases)
            {
                auto p = makePlugin();
                setBand (*p, c.band, c.gain, 20000.0f, c.bw, c.slope);
                prepare (*p, fs, upsampling);
                const auto out = run (*p, in);

                const std::string what = "band " + std::to_string (c.band) + ", slope " + std::to_string (c.slope)
                                          + ", gain " + std::to_string (c.gain) + ", bw " + std::to_string (c.bw) + " at "
                                          + std::to_string ((int) fs) + " Hz x" + std::to_string (1 << upsampling);
                ASSERT_TRUE (allFinite (out)) << what;

                const double change = decibels (powerFrom (out, from) / inPower);
                const bool atLimit = 20000.0 > 0.49 * fs * (1 << upsampling);
                if (c.band == 6 && c.slope > 0 && atLimit)
                    EXPECT_NEAR (change, 0.0, 1.0) << what;
                if (c.band == 0 && c.slope > 0)
                    EXPECT_LT (change, -10.0) << what;
            }
}

// Settings moved while a band does not run (switched off, or the host bypasses the plug-in): when
// the band runs again its filters start from silence instead of meeting old states with new
// coefficients. While it comes back the output stays below twice its settled peak.
TEST_F (BandSafetyTest, ABandRedesignedWhileItDidNotRunComesBackFromSilence)
{
    struct Case
    {
        const char* name;
        int band, slope;
        float gain, from, to;
        bool hostBypass; // else the band's own switch
    };
    const Case cases[] {
        { "48 dB low cut moved from 2 kHz to 16 Hz while off", 0, 3, 0.0f, 2000.0f, 16.0f, false },
        { "+18 dB bell moved from 1.2 kHz to 30 Hz while off", 2, 1, 18.0f, 1200.0f, 30.0f, false },
        { "48 dB low cut moved from 2 kHz to 16 Hz while the host bypasses", 0, 3, 0.0f, 2000.0f, 16.0f, true },
    };
    const double fs = 48000.0;
    const auto seconds = [fs] (double s) { return (size_t) (s * fs); };

    for (const auto& c : cases)
        for (int upsampling : { 0, 3 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", x" << (1 << upsampling));
            auto p = makePlugin();
            setBand (*p, c.band, c.gain, c.from, 1.0f, c.slope);
            prepare (*p, fs, upsampling);

            run (*p, noise (seconds (0.25), 41));
            if (! c.hostBypass)
                set (p->enaParams[(size_t) c.band], 0.0f);
            run (*p, noise (seconds (0.05), 42), 256, c.hostBypass);
            set (p->freqParams[(size_t) c.band], c.to);
            run (*p, noise (seconds (0.1), 43), 256, c.hostBypass);
            if (! c.hostBypass)
                set (p->enaParams[(size_t) c.band], 1.0f);

            const auto back = run (*p, noise (seconds (1.5), 44));
            const double comingBack = peak (slice (back, 0, seconds (0.25)));
            const double settled = peak (slice (back, seconds (1.0), seconds (0.5)));
            EXPECT_LT (comingBack, 2.0 * settled) << "settled peak " << settled;
        }
}

// A gain moved while a bell is off leaves its design as it was (the gain only weighs the band's
// output), so the bell goes on from its states when it runs again: exactly as if the gain had
// been moved at the moment it came back.
TEST_F (BandSafetyTest, ABandWhoseDesignStayedGoesOnFromItsStates)
{
    for (int upsampling : { 0, 3 })
    {
        SCOPED_TRACE (testing::Message() << "x" << (1 << upsampling));
        auto early = makePlugin();
        auto late = makePlugin();
        for (auto* p : { early.get(), late.get() })
        {
            setBand (*p, 2, 12.0f, 1000.0f);
            prepare (*p, 48000, upsampling);
            run (*p, noise (12000, 51));
            set (p->enaParams[2], 0.0f);
            run (*p, noise (2400, 52));
        }

        set (early->gainParams[2], -9.0f);
        run (*early, noise (2400, 53));
        run (*late, noise (2400, 53));

        for (auto* p : { early.get(), late.get() })
        {
            if (p == late.get())
                set (p->gainParams[2], -9.0f);
            set (p->enaParams[2], 1.0f);
        }

        const auto in = noise (4800, 54);
        const auto a = run (*early, in), b = run (*late, in);
        EXPECT_EQ (a.left, b.left);
        EXPECT_EQ (a.right, b.right);
    }
}
