/*
 * Checks a two-lane cascade of five-coefficient sections against a plain scalar difference
 * equation, sample by sample and with exact equality. Each test loads the same coefficients into
 * every section, feeds uniform noise and compares both lanes of each LanePair output. Beyond the
 * arithmetic, the tests pin down sign symmetry, the pass-through of identity sections, silence
 * from zero sections, copies that carry their state, and how setNumSections treats zero or an
 * unchanged count.
 */
#include "BrevaneIIRFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Order matches ScalarSection: c[0..2] weigh x, x1 and x2, while c[3] and c[4] are subtracted with
// y1 and y2, so identity gives y = x.
const double identity[5] { 1.0, 0.0, 0.0, 0.0, 0.0 };
const double lowpass[5] { 0.2, 0.4, 0.2, -0.5, 0.3 };
const double highpass[5] { 0.6, -1.2, 0.6, -1.1, 0.4 };

// A fixed seed gives the same uniform noise in [-1, 1) on every run, so any failing sample index
// can be reproduced.
std::vector<double> signal (size_t n, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> v (n);
    for (auto& x : v)
        x = dist (generator);
    return v;
}

// State is cleared before loading so each run starts from silence; one five-value array fills
// every section, as the last test checks.
void load (BrevaneIIRFilter& filter, int sections, const double* values)
{
    filter.setNumSections (sections);
    filter.clearState();
    filter.loadAllSections (values);
}

// The difference equation of one section, written out for one channel.
struct ScalarSection
{
    const double* c;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process (double x)
    {
        // The bracketing fixes the rounding order, and the tests compare with exact equality, so
        // the filter must sum in this same order.
        const double y = ((c[0] * x + c[1] * x1) + c[2] * x2) - c[3] * y1 - c[4] * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
} // namespace

TEST (BrevaneIIRFilterTest, EachLaneIsTheDifferenceEquationOfItsOwnChannel)
{
    BrevaneIIRFilter filter (1);
    load (filter, 2, lowpass);
    const auto a = signal (500, 1), b = signal (500, 2);
    ScalarSection a1 { lowpass }, a2 { lowpass }, b1 { lowpass }, b2 { lowpass };

    for (size_t i = 0; i < a.size(); ++i)
    {
        const LanePair y = filter.processSample (LanePair { a[i], b[i] });
        // Two sections run in series on each lane, a1 into a2, and the lanes never share state.
        ASSERT_EQ (y[0], a2.process (a1.process (a[i]))) << i;
        ASSERT_EQ (y[1], b2.process (b1.process (b[i]))) << i;
    }
}

TEST (BrevaneIIRFilterTest, NegatedInputGivesExactlyNegatedOutput)
{
    BrevaneIIRFilter filter (1), mirrored (1);
    load (filter, 4, highpass);
    load (mirrored, 4, highpass);
    for (double x : signal (300, 3))
    {
        const LanePair y = filter.processSample (LanePair { x, 0.5 * x });
        const LanePair z = mirrored.processSample (LanePair { -x, -0.5 * x });
        ASSERT_EQ (z[0], -y[0]);
        ASSERT_EQ (z[1], -y[1]);
    }
}

TEST (BrevaneIIRFilterTest, IdentitySectionsPassTheInputAndNoSectionsGiveSilence)
{
    for (int sections : { 1, 4 })
    {
        BrevaneIIRFilter filter (1);
        load (filter, sections, identity);
        for (double x : signal (50, 4))
        {
            const LanePair y = filter.processSample (LanePair { x, -x });
            ASSERT_EQ (y[0], x);
            ASSERT_EQ (y[1], -x);
        }
    }

    // With no sections the output is zero, not the input.
    BrevaneIIRFilter empty (0);
    EXPECT_EQ (empty.getNumSections(), 0);
    const LanePair y = empty.processSample (LanePair { 0.7, -0.3 });
    EXPECT_EQ (y[0], 0.0);
    EXPECT_EQ (y[1], 0.0);
}

TEST (BrevaneIIRFilterTest, ACopyContinuesExactlyWhereItsSourceStands)
{
    BrevaneIIRFilter filter (1);
    load (filter, 4, lowpass);
    const auto x = signal (400, 5);
    for (size_t i = 0; i < 200; ++i)
        filter.processSample (LanePair { x[i], x[i] });

    // After 200 samples the states are nonzero, so the copy must take them as well as the
    // coefficients.
    BrevaneIIRFilter copy (filter);
    EXPECT_EQ (copy.getNumSections(), 4);
    for (size_t i = 200; i < x.size(); ++i)
    {
        const LanePair a = filter.processSample (LanePair { x[i], -x[i] });
        const LanePair b = copy.processSample (LanePair { x[i], -x[i] });
        ASSERT_EQ (a[0], b[0]);
        ASSERT_EQ (a[1], b[1]);
    }
}

TEST (BrevaneIIRFilterTest, SetNumSectionsTakesZeroAsOneAndKeepsEverythingForTheSameCount)
{
    BrevaneIIRFilter filter (2);
    // Zero given to setNumSections becomes one, while the constructor keeps zero.
    filter.setNumSections (0);
    EXPECT_EQ (filter.getNumSections(), 1);

    load (filter, 2, lowpass);
    const auto x = signal (100, 6);
    for (double v : x)
        filter.processSample (LanePair { v, v });

    BrevaneIIRFilter reference (filter);
    filter.setNumSections (2);
    for (int section = 0; section < 2; ++section)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (filter.getCoefficient (section, i), lowpass[i]);
    for (double v : x)
    {
        const LanePair a = filter.processSample (LanePair { v, v });
        const LanePair b = reference.processSample (LanePair { v, v });
        ASSERT_EQ (a[0], b[0]) << "the state is kept too";
    }

    filter.setNumSections (4);
    EXPECT_EQ (filter.getNumSections(), 4);
}
