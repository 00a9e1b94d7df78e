#include "BrevaneIIRFilter.h"
#include "SteadyChain.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// A stable section: poles inside the unit circle, any zeros.
std::array<double, 5> randomSection (std::mt19937& random)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0), coefficient (-1.0, 1.0);
    const double radius = 0.5 + 0.45 * unit (random), angle = 3.1 * unit (random);
    return { coefficient (random), coefficient (random), coefficient (random), -2.0 * radius * std::cos (angle), radius * radius };
}

// Everything one run touches, so that two runs can start from the same values and be compared.
struct ChainSetup
{
    std::vector<LanePair> lanes;
    std::array<std::array<LanePair, 5>, 6> coefficients {}; // the lowpass, then the inner bands
    std::array<std::array<LanePair, 4>, 6> states {};
    BrevaneIIRFilter lowCut { 4 }, highCut { 4 };
    bool lowCutOn = false, highCutOn = false;
    int numCuts = 0, numBoosts = 0;

    ChainSetup (unsigned seed, int numCutsIn, int numBoostsIn, int lowSections, int highSections, int steps)
        : lanes ((size_t) steps), lowCutOn (lowSections > 0), highCutOn (highSections > 0), numCuts (numCutsIn), numBoosts (numBoostsIn)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> signal (-0.5, 0.5);
        for (auto& x : lanes)
            x = LanePair { signal (random), signal (random) };

        for (size_t f = 0; f < coefficients.size(); ++f)
        {
            const auto values = randomSection (random);
            for (size_t i = 0; i < 5; ++i)
                coefficients[f][i] = LanePair { values[i], values[i] };
            for (auto& z : states[f])
                z = LanePair { signal (random), signal (random) };
        }
        // The feedback lowpass is of first order.
        coefficients[0][0] = coefficients[0][1] = LanePair { 0.1, 0.1 };
        coefficients[0][2] = coefficients[0][4] = LanePair {};
        coefficients[0][3] = LanePair { -0.8, -0.8 };

        setUpCut (lowCut, lowSections, random);
        setUpCut (highCut, highSections, random);
    }

    static void setUpCut (BrevaneIIRFilter& filter, int sections, std::mt19937& random)
    {
        std::uniform_real_distribution<double> signal (-0.5, 0.5);
        filter.setNumSections (sections > 0 ? sections : 1);
        filter.loadAllSections (randomSection (random).data());
        for (int i = 0; i < 4 * filter.getNumSections(); ++i)
            filter.firstState()[i] = LanePair { signal (random), signal (random) };
    }

    SteadyChain::Bands bands (bool withCuts)
    {
        SteadyChain::Bands b;
        const auto filterAt = [this] (size_t f) { return SteadyChain::Filter { coefficients[f].data(), states[f].data() }; };
        b.lowpass = filterAt (0);
        double sum = 0.0;
        for (int k = 0; k < numCuts; ++k)
        {
            const double w = 0.2 + 0.1 * k;
            b.cuts[k] = filterAt ((size_t) (1 + k));
            b.cutWeights[k] = LanePair { w, w };
            sum += 0.1 * w * coefficients[(size_t) (1 + k)][0][0];
        }
        b.numCuts = numCuts;
        for (int k = 0; k < numBoosts; ++k)
        {
            b.boosts[k] = filterAt ((size_t) (1 + numCuts + k));
            b.boostWeights[k] = LanePair { 0.4, 0.4 };
        }
        b.numBoosts = numBoosts;
        b.loopFactor = LanePair { -1.0 / (1.0 + sum), -1.0 / (1.0 + sum) };
        if (withCuts && lowCutOn)
            b.lowCut = SteadyChain::cutOf (lowCut);
        if (withCuts && highCutOn)
            b.highCut = SteadyChain::cutOf (highCut);
        return b;
    }

    // The filters one after the other: the low cut, the inner bands, the high cut.
    void runOneAfterAnother()
    {
        const int steps = (int) lanes.size();
        if (lowCutOn)
            lowCut.processRun (lanes.data(), steps);
        SteadyChain::sse2().run (bands (false), lanes.data(), steps);
        if (highCutOn)
            highCut.processRun (lanes.data(), steps);
    }

    void run (SteadyChain::Run chain) { chain (bands (true), lanes.data(), (int) lanes.size()); }

    // Output and every state, byte for byte.
    bool sameAs (ChainSetup& other)
    {
        const auto same = [] (const void* a, const void* b, size_t bytes) { return std::memcmp (a, b, bytes) == 0; };
        return same (lanes.data(), other.lanes.data(), lanes.size() * sizeof (LanePair))
               && same (states.data(), other.states.data(), sizeof (states))
               && same (lowCut.firstState(), other.lowCut.firstState(), (size_t) (4 * lowCut.getNumSections()) * sizeof (LanePair))
               && same (highCut.firstState(), other.highCut.firstState(), (size_t) (4 * highCut.getNumSections()) * sizeof (LanePair));
    }
};

std::vector<std::pair<const char*, SteadyChain::Build>> buildsThisProcessorRuns()
{
    std::vector<std::pair<const char*, SteadyChain::Build>> builds { { "SSE2", SteadyChain::sse2() } };
    if (juce::SystemStats::hasAVX2())
        builds.emplace_back ("AVX2", SteadyChain::avx2());
    if (juce::SystemStats::hasAVX512F() && juce::SystemStats::hasAVX512VL())
        builds.emplace_back ("AVX-512", SteadyChain::avx512());
    return builds;
}
} // namespace

// Every build, with the cuts beside the inner bands or around them, gives bit for bit what the
// filters give one after the other: every number of cutting and boosting bands, every pairing of
// the cuts' sections (0 for off), and runs shorter than the cuts' wavefront as well as long ones.
TEST (SteadyChainTest, EveryBuildGivesWhatTheFiltersGiveOneAfterAnother)
{
    const auto builds = buildsThisProcessorRuns();

    const int sectionCounts[] { 0, 1, 2, 4 };
    const int runLengths[] { 1, 3, 7, 11, 512 };
    unsigned seed = 0;

    for (int numCuts = 0; numCuts <= 5; ++numCuts)
        for (int numBoosts : { 0, 5 - numCuts })
            for (int low : sectionCounts)
                for (int high : sectionCounts)
                    for (int steps : runLengths)
                    {
                        ++seed;
                        ChainSetup expected (seed, numCuts, numBoosts, low, high, steps);
                        expected.runOneAfterAnother();

                        for (const auto& [name, build] : builds)
                        {
                            ChainSetup actual (seed, numCuts, numBoosts, low, high, steps);
                            actual.run (build.run);
                            ASSERT_TRUE (actual.sameAs (expected))
                                << name << ": " << numCuts << " cuts, " << numBoosts << " boosts, low cut " << low
                                << " sections, high cut " << high << ", " << steps << " steps";
                        }
                    }
}

// The chain goes on across runs exactly as one long run would.
TEST (SteadyChainTest, RunsInARowGiveWhatOneRunGives)
{
    for (const auto& [name, build] : buildsThisProcessorRuns())
    {
        ChainSetup whole (7, 2, 3, 4, 4, 600), pieces (7, 2, 3, 4, 4, 600);
        whole.run (build.run);

        int start = 0;
        for (int length : { 5, 1, 94, 500 })
        {
            build.run (pieces.bands (true), pieces.lanes.data() + start, length);
            start += length;
        }
        EXPECT_TRUE (pieces.sameAs (whole)) << name;
    }
}

namespace
{
// The dot product as the decimator defines it: four sums, of the terms i = 0, 1, 2, 3 (mod 4) in
// order, the terms past the last group of four going into the first, then (s0 + s1) + (s2 + s3).
LanePair fourSums (const LanePair* a, const LanePair* b, int length)
{
    LanePair s[4] {};
    const int groups = length / 4 * 4;
    for (int i = 0; i < groups; ++i)
        s[i % 4] += a[i] * b[i];
    for (int i = groups; i < length; ++i)
        s[0] += a[i] * b[i];
    return (s[0] + s[1]) + (s[2] + s[3]);
}
} // namespace

// Every build's dot products, and the single one, give bit for bit the decimator's sums: lengths
// with and without terms past the last group of four, the decimator's strides, and counts around
// the number taken side by side.
TEST (SteadyChainTest, EveryBuildsDotProductsAreTheDecimatorsFourSums)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    std::vector<LanePair> a (65), b (65 + 8 * 25);
    for (auto& x : a)
        x = LanePair { value (random), value (random) };
    for (auto& x : b)
        x = LanePair { value (random), value (random) };

    for (const auto& [name, build] : buildsThisProcessorRuns())
        for (int length : { 1, 3, 4, 7, 64, 65 })
            for (int stride : { 2, 4, 8 })
                for (int count : { 1, 2, 3, 4, 6, 7, 12, 13, 25 })
                {
                    std::vector<LanePair> out ((size_t) count);
                    build.dotProducts (a.data(), b.data(), length, stride, count, out.data());
                    for (int n = 0; n < count; ++n)
                    {
                        const LanePair expected = fourSums (a.data(), b.data() + n * stride, length);
                        const LanePair single = VectorOps::dotProduct (a.data(), b.data() + n * stride, length);
                        ASSERT_EQ (std::memcmp (&out[(size_t) n], &expected, sizeof expected), 0)
                            << name << ": length " << length << ", stride " << stride << ", count " << count << ", product " << n;
                        ASSERT_EQ (std::memcmp (&single, &expected, sizeof expected), 0) << "length " << length;
                    }
                }
}
