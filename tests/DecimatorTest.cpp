/*
 * Checks the decimator's fixed lowpass tables, the lane-wise dot product it filters with, and the
 * mirrored delay lines it keeps. Each write takes a wet and a dry lane pair. Each read applies a
 * tap-pair table to the latest window for the wet result and returns the dry input delayed to the
 * centre. processRun must reproduce, bit for bit, a write per oversampled step with a read after
 * every factor-th write, and leave the lines where those steps would.
 */
#include "Decimator.h"
#include "VectorOps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

TEST (DecimatorTest, TapTablesAreSymmetricLowpassesThatPassTheInputSamples)
{
    // Each factor with the sum its taps must reach to within 1e-15; the sum of the taps is the
    // filter's gain at zero frequency.
    const std::pair<int, double> tables[] { { 2, 0.99500850457572598 }, { 4, 0.98801921434898199 }, { 8, 0.97766138330267394 } };

    for (const auto& [factor, expectedSum] : tables)
    {
        const double* taps = Decimator::tapsFor (factor);
        EXPECT_EQ (reinterpret_cast<uintptr_t> (taps) % 16, 0u);
        // The centre tap is exactly 1/factor, and the loop below requires every tap a multiple of
        // factor away from it to be zero, so on the centre's phase only this one tap weighs in.
        EXPECT_EQ (taps[Decimator::centreTap], 1.0 / factor);
        EXPECT_EQ (taps[0], 0.0);
        EXPECT_EQ (taps[64], 0.0);
        // Index 65 lies past the last tap; the table carries one more zero there, read here to
        // prove it exists.
        EXPECT_EQ (taps[65], 0.0) << "the trailing zero";

        double sum = 0.0;
        for (int t = 0; t < Decimator::numTaps; ++t)
        {
            // Taps t and 64 − t mirror each other, so the filter is linear phase with its delay at
            // the middle tap.
            EXPECT_EQ (taps[t], taps[64 - t]) << "x" << factor << ", tap " << t;
            // Example for x4: taps 4, 8, 12 … steps from the centre on either side must all be
            // zero.
            if (t != Decimator::centreTap && (t - Decimator::centreTap) % factor == 0)
                EXPECT_EQ (taps[t], 0.0) << "x" << factor << ", tap " << t;
            sum += taps[t];
        }
        EXPECT_NEAR (sum, expectedSum, 1e-15) << "x" << factor;
    }

    // Factor 1 has no table of its own: tapsFor hands back the very pointer it gives for 8.
    EXPECT_EQ (Decimator::tapsFor (1), Decimator::tapsFor (8)) << "any other factor takes the x8 table";
    for (int factor : { 1, 2, 4, 8 })
        for (int t = 0; t < Decimator::numTaps; ++t)
        {
            // Each pair table holds every tap twice, once per lane, so both lanes of a LanePair
            // are filtered alike.
            ASSERT_EQ (Decimator::tapPairsFor (factor)[t][0], Decimator::tapsFor (factor)[t]);
            ASSERT_EQ (Decimator::tapPairsFor (factor)[t][1], Decimator::tapsFor (factor)[t]);
        }
}

TEST (DecimatorTest, DotProductSumsTheProductsOfEachLaneForEveryLength)
{
    std::mt19937 generator (2);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<LanePair> a (70), b (70);
    for (size_t i = 0; i < a.size(); ++i)
    {
        a[i] = LanePair { dist (generator), dist (generator) };
        b[i] = LanePair { dist (generator), dist (generator) };
    }

    // Lengths cover the empty product (expected 0), short lengths with odd remainders, and 65, the
    // window length the decimator filters over.
    for (int length : { 0, 1, 3, 4, 5, 65 })
        for (int lane = 0; lane < 2; ++lane)
        {
            // The reference sums in long double so its own rounding stays far below the 1e-14
            // allowed.
            long double expected = 0;
            for (size_t i = 0; i < (size_t) length; ++i)
                expected += (long double) a[i][lane] * b[i][lane];
            EXPECT_NEAR (VectorOps::dotProduct (a.data(), b.data(), length)[lane], (double) expected, 1e-14)
                << "length " << length << ", lane " << lane;
        }
}

// The window of the latest 65 steps wraps around the mirrored lines without a seam: the wet
// output is the table's filter over the steps just written, the dry output the step 32 back.
TEST (DecimatorTest, WindowsAcrossTheWrapHoldTheLatestStepsInOrder)
{
    Decimator decimator;
    const double* taps = Decimator::tapsFor (4);
    std::vector<double> written;

    for (int step = 0; step < 200; ++step)
    {
        // A sine plus a ramp, so a window off by one step gives a visibly different sum.
        const double value = std::sin (step * 0.37) + step * 0.01;
        written.push_back (value);
        // Lane 1 is the negation of lane 0 and the dry pair twice the wet value, so a swapped lane
        // or a wet/dry mix-up fails.
        decimator.write (LanePair { value, -value }, LanePair { 2 * value, -2 * value });
        // The index advances one per write and wraps at 65; 200 steps cross the wrap at 65, 130
        // and 195.
        EXPECT_EQ (decimator.getLineIndex(), (step + 1) % 65);

        double expected = 0;
        for (int t = 0; t < Decimator::numTaps; ++t)
        {
            // Tap t weighs the sample 64 − t steps back; sources before the first write count as
            // zero, so fresh lines must read as cleared.
            const int source = step - 64 + t;
            expected += source >= 0 ? taps[t] * written[(size_t) source] : 0.0;
        }

        LanePair wet, dry;
        decimator.read (Decimator::tapPairsFor (4), wet, dry);
        ASSERT_NEAR (wet[0], expected, 1e-12) << "step " << step;
        ASSERT_NEAR (wet[1], -expected, 1e-12) << "step " << step;
        // The dry output is the value written 32 steps earlier, zero until that many writes have
        // happened, and is compared exactly.
        ASSERT_EQ (dry[0], step >= 32 ? 2 * written[(size_t) step - 32] : 0.0) << "step " << step;
        ASSERT_EQ (dry[1], step >= 32 ? -2 * written[(size_t) step - 32] : 0.0) << "step " << step;
    }
}

// A run gives bit for bit what writing and reading step by step gives, and leaves the lines so
// that either way goes on alike: runs shorter and longer than the window, one after another,
// then steps again.
TEST (DecimatorTest, RunsGiveWhatStepsGive)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<double> signal (-1.0, 1.0);
    const auto pair = [&] { return LanePair { signal (random), signal (random) }; };

    for (int factor : { 2, 4, 8 })
    {
        Decimator byRuns, bySteps;
        const LanePair* taps = Decimator::tapPairsFor (factor);

        // Run lengths both under and over the 65-step window, all on the same two decimators so
        // each run starts where the last left the lines; 512 / factor is 256, 128 and 64 for x2,
        // x4 and x8.
        for (int count : { 1, 3, 40, 64, 512 / factor, 7 })
        {
            // A run takes factor wet pairs and one dry input pair per output.
            std::vector<LanePair> wet ((size_t) (count * factor)), input ((size_t) count);
            for (auto& x : wet)
                x = pair();
            for (auto& x : input)
                x = pair();

            std::vector<LanePair> runWet ((size_t) count), runDry ((size_t) count);
            byRuns.processRun (VectorOps::dotProducts, taps, factor, wet.data(), input.data(), count, runWet.data(), runDry.data());

            for (int n = 0; n < count; ++n)
            {
                LanePair stepWet, stepDry;
                for (int j = 0; j < factor; ++j)
                {
                    // Stepwise reference: the dry input goes in with the first of each output's
                    // factor writes and a zero pair with the rest, and the read follows that first
                    // write.
                    bySteps.write (wet[(size_t) (n * factor + j)], j == 0 ? input[(size_t) n] : LanePair {});
                    if (j == 0)
                        bySteps.read (taps, stepWet, stepDry);
                }
                // memcmp demands identical bits rather than near values, so the run must do the
                // same arithmetic in the same order as the steps.
                ASSERT_EQ (std::memcmp (&runWet[(size_t) n], &stepWet, sizeof (LanePair)), 0) << "x" << factor << ", run of " << count << ", sample " << n;
                ASSERT_EQ (std::memcmp (&runDry[(size_t) n], &stepDry, sizeof (LanePair)), 0) << "x" << factor << ", run of " << count << ", sample " << n;
            }
            // The runs must advance the line index exactly as the stepwise writes do.
            ASSERT_EQ (byRuns.getLineIndex(), bySteps.getLineIndex());
        }

        // Single write-and-read steps after the runs must still agree, showing the run left the
        // lines themselves, not just its outputs, as the steps did.
        for (int step = 0; step < 100; ++step)
        {
            const LanePair x = pair();
            byRuns.write (x, x);
            bySteps.write (x, x);
            LanePair a, b, c, d;
            byRuns.read (taps, a, b);
            bySteps.read (taps, c, d);
            ASSERT_EQ (std::memcmp (&a, &c, sizeof (LanePair)), 0) << "x" << factor << ", step " << step << " after the runs";
            ASSERT_EQ (std::memcmp (&b, &d, sizeof (LanePair)), 0) << "x" << factor << ", step " << step << " after the runs";
        }
    }
}
