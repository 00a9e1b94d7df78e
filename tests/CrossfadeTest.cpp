#include "EngineFixture.h"
#include "EngineReference.h"

// Every switch is a linear crossfade of N input samples. The expectations are built from
// reference instances that never switch, mixed with the weights each fade defines: a counter
// running from N down, the weight c/N taken before the sample's step, and a band or mode fade
// leaving its N-th sample unmixed.
namespace
{
using CrossfadeTest = EngineFixture;
constexpr double tolerance = 1e-12;

// The weight of the side being left, sample n after the switch, for a fade of length N.
double leaving (size_t n, int N) { return (double) ((size_t) N - n) / N; }

// Direct form I sections of the reference design, one channel.
struct Cascade
{
    Reference::Design design;
    std::vector<std::array<double, 4>> state = std::vector<std::array<double, 4>> ((size_t) design.sections);

    double process (double x)
    {
        const auto& c = design.section;
        for (auto& z : state)
        {
            const double y = (double) c.b0 * x + (double) c.b1 * z[0] + (double) c.b2 * z[1] - (double) c.a1 * z[2] - (double) c.a2 * z[3];
            z = { x, z[0], y, z[2] };
            x = y;
        }
        return x;
    }
};
} // namespace

TEST_F (CrossfadeTest, BypassFadesToTheDelayedInputAndBackOverNSamples)
{
    auto wetOnly = makePlugin();
    for (auto* p : { plugin.get(), wetOnly.get() })
    {
        enableEveryBand (*p);
        prepare (*p, 48000, 2);
    }
    const int N = plugin->algo->getCrossfadeLength();
    const size_t latency = (size_t) plugin->getLatencySamples();
    ASSERT_EQ (N, 480);

    const auto in = noise (4096);
    const auto wet = run (*wetOnly, in, 512);
    const auto dry = [&] (size_t i) { return i >= latency ? in.left[i - latency] : 0.0; };

    Stereo out (in.size());
    const auto play = [&] (size_t from, size_t to) {
        Stereo part (to - from);
        std::copy (in.left.begin() + (long) from, in.left.begin() + (long) to, part.left.begin());
        const auto processed = run (part, 512);
        std::copy (processed.left.begin(), processed.left.end(), out.left.begin() + (long) from);
    };

    play (0, 1024);
    set (plugin->bypassParam, 1.0f);
    play (1024, 2048);
    set (plugin->bypassParam, 0.0f);
    play (2048, 4096);

    for (size_t i = 0; i < in.size(); ++i)
    {
        double expected = wet.left[i];
        if (i >= 1024 && i < 2048)
        {
            const size_t n = i - 1024;
            const double r = n < (size_t) N ? leaving (n, N) : 0.0;
            expected = r * wet.left[i] + (1.0 - r) * dry (i);
        }
        else if (i >= 2048)
        {
            const size_t n = i - 2048;
            const double r = n < (size_t) N ? leaving (n, N) : 0.0;
            expected = (1.0 - r) * wet.left[i] + r * dry (i);
        }
        ASSERT_NEAR (out.left[i], expected, tolerance) << "sample " << i;
    }
}

// Switching a boosting band mixes its output with nothing (its rest value), so the output
// moves linearly between the plug-in without and with the band.
TEST_F (CrossfadeTest, BandEnableFadesTheBandInAndOut)
{
    auto without = makePlugin();
    auto with = makePlugin();
    for (auto* p : { plugin.get(), without.get(), with.get() })
    {
        setBand (*p, 3, 15.0f, 2000.0f, 1.0f);
        set (p->enaParams[3], p == with.get() ? 1.0f : 0.0f);
        prepare (*p, 48000, 0);
    }
    const int N = plugin->algo->getCrossfadeLength();

    // Silence before the band comes in, so its filters start from the same rest in every instance.
    const auto in = concat (Stereo (512), noise (3072));
    const auto off = run (*without, in);
    const auto on = run (*with, in);

    run (Stereo (512));
    set (plugin->enaParams[3], 1.0f);
    Stereo part (1536);
    std::copy_n (in.left.begin() + 512, part.size(), part.left.begin());
    const auto fadingIn = run (part);

    for (size_t n = 0; n < part.size(); ++n)
    {
        const size_t i = 512 + n;
        const double w = n + 1 < (size_t) N ? leaving (n, N) : 0.0;
        ASSERT_NEAR (fadingIn.left[n], w * off.left[i] + (1.0 - w) * on.left[i], tolerance) << "in, sample " << n;
    }

    // Switched off again, the band keeps running while it fades out.
    set (plugin->enaParams[3], 0.0f);
    Stereo rest (in.size() - 2048);
    std::copy (in.left.begin() + 2048, in.left.end(), rest.left.begin());
    const auto fadingOut = run (rest);

    for (size_t n = 0; n < rest.size(); ++n)
    {
        const size_t i = 2048 + n;
        const double w = n + 1 < (size_t) N ? 1.0 - leaving (n, N) : (n + 1 == (size_t) N ? 0.0 : 1.0);
        ASSERT_NEAR (fadingOut.left[n], w * off.left[i] + (1.0 - w) * on.left[i], tolerance) << "out, sample " << n;
    }
}

// A new slope rebuilds the low cut from silence while a copy of the old cascade carries on from
// where it stood, and the two are crossfaded.
TEST_F (CrossfadeTest, SlopeChangeKeepsTheOldCascadeRunning)
{
    setBand (*plugin, 0, 0.0f, 200.0f, 1.0f, 1);
    prepare (48000, 0);
    const int N = plugin->algo->getCrossfadeLength();
    const double rate = 48000;
    const double f = plugin->freqParams[0]->get();

    const auto in = noise (3000);
    Stereo first (1000), second (2000);
    std::copy_n (in.left.begin(), 1000, first.left.begin());
    std::copy_n (in.left.begin() + 1000, 2000, second.left.begin());

    run (first);
    set (plugin->slopeParams[0], 3.0f);
    const auto out = run (second);
    EXPECT_EQ (plugin->algo->getFilter (0).getNumSections(), 4);

    Cascade oldCascade { Reference::design (0, 1, f, 1, rate) };
    Cascade newCascade { Reference::design (0, 3, f, 1, rate) };
    for (size_t i = 0; i < 1000; ++i)
        oldCascade.process (in.left[i]);

    for (size_t n = 0; n < second.size(); ++n)
    {
        const double x = second.left[n];
        const double previous = oldCascade.process (x);
        const double current = newCascade.process (x);
        const double w = n + 1 < (size_t) N ? leaving (n, N) : 0.0;
        ASSERT_NEAR (out.left[n], w * previous + (1.0 - w) * current, 1e-9) << "sample " << n;
    }
}

// From LR to L only the right lane fades, from processed to unprocessed.
TEST_F (CrossfadeTest, LeftOnlyFadesOnlyTheRightLane)
{
    auto stereo = makePlugin();
    for (auto* p : { plugin.get(), stereo.get() })
    {
        setBand (*p, 4, 12.0f, 3000.0f, 2.0f);
        prepare (*p, 48000, 0);
    }
    const int N = plugin->algo->getCrossfadeLength();
    const auto in = noise (2048);
    const auto wet = run (*stereo, in);

    const auto first = slice (in, 0, 512), second = slice (in, 512, 1536);
    run (first);
    set (plugin->modeParam, 1.0f);
    const auto out = run (second);

    for (size_t n = 0; n < second.size(); ++n)
    {
        const size_t i = 512 + n;
        ASSERT_EQ (out.left[n], wet.left[i]) << "the left lane stays processed";
        const double w = n + 1 < (size_t) N ? 1.0 - leaving (n, N) : (n + 1 == (size_t) N ? 0.0 : 1.0);
        ASSERT_NEAR (out.right[n], w * in.right[i] + (1.0 - w) * wet.right[i], tolerance) << "sample " << n;
    }
}

// From L to M the lanes' input moves from left/right to mid/side and the output back from the
// pair to its decoding. With every band off the lanes pass their input, so each sample follows
// from the weights alone (halfway the two mixes do not add up to the input).
TEST_F (CrossfadeTest, LeftToMidMixesTheEncodingAndTheDecoding)
{
    set (plugin->modeParam, 1.0f);
    prepare (48000, 0);
    const int N = plugin->algo->getCrossfadeLength();
    run (noise (256));

    set (plugin->modeParam, 3.0f);
    const auto in = noise (1024, 9);
    const auto out = run (in);

    for (size_t n = 0; n < in.size(); ++n)
    {
        const double xL = in.left[n], xR = in.right[n];
        const double mid = (xL + xR) * 0.5, side = (xL - xR) * 0.5;
        const double w = n + 1 < (size_t) N ? leaving (n, N) : 0.0;
        const double a = w * xL + (1.0 - w) * mid;
        const double b = w * xR + (1.0 - w) * side;
        ASSERT_NEAR (out.left[n], w * a + (1.0 - w) * (a + b), tolerance) << "sample " << n;
        ASSERT_NEAR (out.right[n], w * b + (1.0 - w) * (a - b), tolerance) << "sample " << n;
    }
}

// From M to S the encoding stays; the mid lane fades to unprocessed while the side lane fades
// to processed. The last sample of the fade takes both lanes processed.
TEST_F (CrossfadeTest, MidToSideCrossfadesTheTwoLanes)
{
    auto midOnly = makePlugin();
    auto sideOnly = makePlugin();
    for (auto* p : { plugin.get(), midOnly.get(), sideOnly.get() })
    {
        setBand (*p, 2, 18.0f, 800.0f, 1.5f);
        set (p->modeParam, p == sideOnly.get() ? 4.0f : 3.0f);
        prepare (*p, 48000, 0);
    }
    const int N = plugin->algo->getCrossfadeLength();
    const auto in = noise (2048);
    const auto m = run (*midOnly, in);
    const auto s = run (*sideOnly, in);

    const auto first = slice (in, 0, 512), second = slice (in, 512, 1536);
    run (first);
    set (plugin->modeParam, 4.0f);
    const auto out = run (second);

    for (size_t n = 0; n < second.size(); ++n)
    {
        const size_t i = 512 + n;
        const double dryMid = (in.left[i] + in.right[i]) * 0.5, drySide = (in.left[i] - in.right[i]) * 0.5;
        const double wetMid = (m.left[i] + m.right[i]) * 0.5, wetSide = (s.left[i] - s.right[i]) * 0.5;

        double a = dryMid, b = wetSide;
        if (n + 1 < (size_t) N)
        {
            const double r = leaving (n, N);
            a = (1.0 - r) * dryMid + r * wetMid;
            b = r * drySide + (1.0 - r) * wetSide;
        }
        else if (n + 1 == (size_t) N)
        {
            a = wetMid;
        }
        ASSERT_NEAR (out.left[n], a + b, tolerance) << "sample " << n;
        ASSERT_NEAR (out.right[n], a - b, tolerance) << "sample " << n;
    }
}
