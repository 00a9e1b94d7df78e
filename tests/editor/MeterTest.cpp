/*
 * Checks LevelMeter and PeakMeter, which draw a lit or an unlit image that is rescaled to the
 * component. MeterFixture builds a 645-row meter with the editor's release factor and resets it.
 * The tests then feed levels through setLevel and read the public fields level, boundary and
 * lastBoundary. Painting goes into an offscreen image, and pixels on either side of the boundary
 * are compared against the two strip colours. The PeakMeter tests cover the click flag and the
 * deferred rescaling of the image that is drawn.
 */
#include "ControlEvents.h"

#include "../../source/editor/LevelMeter.h"
#include "../../source/editor/PeakMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The two strip colours differ widely in every channel, so nearColour's tolerance cannot mistake
// one for the other.
const juce::Colour litColour { 0xff30d050 };
const juce::Colour unlitColour { 0xff202830 };
// The fixture installs this release factor, and the decay expectations below are written as powers
// of it.
constexpr double editorRelease = 0.9268298149108887;

// Resampling blends the edges of a rescaled image a little; a pixel within a few steps counts.
bool nearColour (juce::Colour a, juce::Colour b)
{
    // Each RGB channel may differ by up to 3. Alpha is not compared.
    return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
        && std::abs (a.getBlue() - b.getBlue()) <= 3;
}

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    // An opaque RGB image filled with one colour stands in for a meter strip, so any painted pixel
    // shows which strip it came from.
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// A meter like the editor's: strips of 645 rows, the editor's release, reset.
struct MeterFixture
{
    // The strips are the same size as the component, so rescaling leaves the pixels unchanged
    // except for a little blending at the edges.
    LevelMeter meter { solidImage (20, 645, litColour), solidImage (20, 645, unlitColour) };

    MeterFixture()
    {
        meter.setSize (20, 645);
        meter.releaseCoefficient = editorRelease;
        // The reset comes after the size and the release are set, so the empty meter's boundary is
        // computed for 645 rows.
        meter.reset();
    }

    juce::Image draw()
    {
        // A cleared ARGB image with its own Graphics lets paint run without a window or a parent
        // component.
        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        juce::Graphics g (image);
        meter.paint (g);
        return image;
    }

    // The rows on either side of the boundary show the unlit and the lit strip.
    void expectDrawnSplitAt (int row)
    {
        const auto image = draw();
        // The middle column is sampled because it is clear of the blended left and right edges.
        const int x = image.getWidth() / 2;
        // A boundary at 0 has no unlit row above it, and a boundary at the full height has no lit
        // row, so each check is skipped at its own end.
        if (row > 0)
            EXPECT_TRUE (nearColour (image.getPixelAt (x, row - 1), unlitColour)) << "row " << row - 1;
        if (row < image.getHeight())
            EXPECT_TRUE (nearColour (image.getPixelAt (x, row), litColour)) << "row " << row;
    }
};
} // namespace

TEST (LevelMeter, PeaksMapToBoundaryRows)
{
    // The boundary is the first lit row counted from the top of a 645-row meter. Peaks at or below
    // the -60 dB case leave the meter empty, and peaks at 1 or above fill it. A level of 2/3 gives
    // 645 / 3 = 215.
    const struct
    {
        float peak;
        int boundary;
    } cases[] = {
        { 0.0f, 645 },    // -144 dB
        { 0.001f, 645 },  // -60 dB
        { 0.1f, 215 },    // -20 dB, level 2/3
        { 0.5f, 65 },     // -6.02 dB
        { 1.0f, 0 },      // 0 dB
        { 1.0001f, 0 },
        { 2.0f, 0 },      // +6 dB, clamped
    };

    for (const auto& c : cases)
    {
        MeterFixture f;
        // The meter starts empty and a rise takes effect at once, so a single call is enough to
        // reach the target boundary.
        f.meter.setLevel (LevelMeter::levelFromPeak (c.peak));
        EXPECT_EQ (f.meter.boundary, c.boundary) << "peak " << c.peak;
        EXPECT_EQ (f.meter.lastBoundary, c.boundary) << "peak " << c.peak;
        f.expectDrawnSplitAt (c.boundary);
    }
    EXPECT_FLOAT_EQ (LevelMeter::levelFromPeak (0.1f), 2.0f / 3.0f);
}

TEST (LevelMeter, RisesAtOnceAndFallsByTheReleaseFactor)
{
    MeterFixture f;
    f.meter.setLevel (1.0f);
    EXPECT_EQ (f.meter.level, 1.0f);

    // Idle updates feed 0: the level reaches 1 % of the meter after 61 updates, about 2 s at 33 ms.
    int updates = 0;
    // The cap of 1000 ends the loop if the level never drops below 1 %.
    while (f.meter.level >= 0.01f && updates < 1000)
    {
        f.meter.setLevel (0.0f);
        ++updates;
        // With a target of 0, each update multiplies the level by the release factor, so after n
        // updates the level is release to the power n.
        EXPECT_NEAR (f.meter.level, std::pow (editorRelease, updates), 1e-6);
    }
    EXPECT_EQ (updates, 61);

    f.meter.setLevel (0.5f);
    EXPECT_EQ (f.meter.level, 0.5f);
    f.meter.setLevel (0.4f);
    // A fall moves the level toward the new target by the release fraction of the gap: 0.4 + (0.5
    // - 0.4) × 0.9268 ≈ 0.4927.
    EXPECT_NEAR (f.meter.level, 0.4 + 0.1 * editorRelease, 1e-6);
}

TEST (LevelMeter, NonFiniteLevelsReadAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN and both infinities are fed in directly, and NaN also arrives through levelFromPeak, so
    // a non-finite value produced by the conversion is covered as well.
    for (const float x : { nan, inf, -inf, LevelMeter::levelFromPeak (nan) })
    {
        MeterFixture f;
        f.meter.setLevel (0.8f);
        f.meter.setLevel (x);
        // A non-finite input counts as 0, so the level takes one ordinary release step down from
        // 0.8.
        EXPECT_NEAR (f.meter.level, 0.8 * editorRelease, 1e-6) << x;
        EXPECT_TRUE (std::isfinite (f.meter.smoothedLevel));
        EXPECT_GE (f.meter.boundary, 0);
        EXPECT_LE (f.meter.boundary, 645);
    }
}

TEST (LevelMeter, ResizeKeepsTheLevelAndResetEmptiesToTheNewHeight)
{
    MeterFixture f;
    f.meter.setLevel (2.0f / 3.0f);
    ASSERT_EQ (f.meter.boundary, 215);

    // A resize rescales both strips to the new bounds and keeps the level. The boundary is then
    // recomputed: 223 × (1 - 2/3) = 74.33, which rounds to 74.
    f.meter.setSize (10, 223);
    EXPECT_EQ (f.meter.scaledLitImage.getBounds(), juce::Rectangle<int> (10, 223));
    EXPECT_EQ (f.meter.scaledUnlitImage.getBounds(), juce::Rectangle<int> (10, 223));
    EXPECT_FLOAT_EQ (f.meter.level, 2.0f / 3.0f);
    EXPECT_EQ (f.meter.boundary, 74); // trunc (223 / 3 + 0.5)
    f.expectDrawnSplitAt (74);

    f.meter.reset();
    EXPECT_EQ (f.meter.level, 0.0f);
    EXPECT_EQ (f.meter.boundary, 223);
    EXPECT_EQ (f.meter.lastBoundary, 223); // or the next level at row 74 would not be repainted
    f.expectDrawnSplitAt (223);

    f.meter.setLevel (2.0f / 3.0f);
    EXPECT_EQ (f.meter.boundary, 74);
    f.expectDrawnSplitAt (74);
}

// The boundary is measured along the meter's own axis. At level 0.25, a 100-high meter filling up
// from the bottom splits at 75 and one filling down from the top at 25. A 40-wide meter splits at
// 10 from the left, or at 30 when reversed.
TEST (LevelMeter, OtherOrientationsSplitFromTheirOwnEnd)
{
    const struct
    {
        bool horizontal, reversed;
        int emptyBoundary, boundaryAtQuarter;
    } cases[] = {
        { false, false, 100, 75 }, // lit grows up from the bottom
        { false, true, 0, 25 },    // down from the top
        { true, false, 0, 10 },    // right from the left
        { true, true, 40, 30 },    // left from the right
    };

    for (const auto& c : cases)
    {
        LevelMeter meter { solidImage (40, 100, litColour), solidImage (40, 100, unlitColour) };
        meter.horizontal = c.horizontal;
        meter.reversed = c.reversed;
        meter.setSize (40, 100);
        meter.reset();
        EXPECT_EQ (meter.boundary, c.emptyBoundary);
        meter.setLevel (0.25f);
        EXPECT_EQ (meter.boundary, c.boundaryAtQuarter);

        juce::Image image (juce::Image::ARGB, 40, 100, true);
        juce::Graphics g (image);
        meter.paint (g);
        // A point a little inside the lit end of the meter, and one at the far end.
        const auto litEnd = c.horizontal ? juce::Point<int> (c.reversed ? 38 : 1, 50) : juce::Point<int> (20, c.reversed ? 1 : 98);
        const auto unlitEnd = c.horizontal ? juce::Point<int> (c.reversed ? 1 : 38, 50) : juce::Point<int> (20, c.reversed ? 98 : 1);
        EXPECT_EQ (image.getPixelAt (litEnd.x, litEnd.y), litColour) << c.horizontal << c.reversed;
        EXPECT_EQ (image.getPixelAt (unlitEnd.x, unlitEnd.y), unlitColour) << c.horizontal << c.reversed;
    }
}

TEST (LevelMeter, ClickChangesNothing)
{
    MeterFixture f;
    f.meter.setLevel (0.5f);
    f.meter.mouseDown (mouseEventAt (f.meter));
    EXPECT_EQ (f.meter.level, 0.5f);
    // Level 0.5 gives 645 × 0.5 = 322.5, which rounds to 323, so this also shows that the half
    // rounds up.
    EXPECT_EQ (f.meter.boundary, 323);
}

TEST (PeakMeter, ClickIsRecordedAndSetLitForgetsIt)
{
    PeakMeter clip { solidImage (30, 12, litColour), solidImage (30, 12, unlitColour) };
    clip.setSize (30, 12);

    // A click sets wasClicked without lighting the meter. A later setLit with either value clears
    // the flag.
    clip.mouseDown (mouseEventAt (clip));
    EXPECT_TRUE (clip.wasClicked);
    EXPECT_FALSE (clip.isLit);

    clip.setLit (true);
    EXPECT_TRUE (clip.isLit);
    EXPECT_FALSE (clip.wasClicked);

    clip.mouseDown (mouseEventAt (clip));
    clip.setLit (false);
    EXPECT_FALSE (clip.isLit);
    EXPECT_FALSE (clip.wasClicked);
}

TEST (PeakMeter, DrawsTheChosenImageRescaledWhenFirstDrawnAtANewSize)
{
    PeakMeter clip { solidImage (30, 12, litColour), solidImage (30, 12, unlitColour) };
    const auto draw = [&clip]
    {
        // jmax keeps the offscreen image at least 1 by 1, so paint still runs when the component
        // size is zero.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, clip.getWidth()), juce::jmax (1, clip.getHeight()), true);
        juce::Graphics g (image);
        clip.paint (g);
        return image;
    };

    clip.setSize (60, 24);
    // setSize alone does not rescale; the image is rescaled only when paint first needs it.
    EXPECT_EQ (clip.scaledUnlitImage.getBounds(), juce::Rectangle<int> (30, 12)); // not before it is drawn
    EXPECT_TRUE (nearColour (draw().getPixelAt (59, 23), unlitColour));
    EXPECT_EQ (clip.scaledUnlitImage.getBounds(), juce::Rectangle<int> (60, 24));
    // Only the image that was drawn gets rescaled; the lit image keeps its source size until the
    // meter is lit.
    EXPECT_EQ (clip.scaledLitImage.getBounds(), juce::Rectangle<int> (30, 12));

    clip.setLit (true);
    EXPECT_TRUE (nearColour (draw().getPixelAt (59, 23), litColour));
    EXPECT_EQ (clip.scaledLitImage.getBounds(), juce::Rectangle<int> (60, 24));

    clip.setSize (0, 0); // nothing to draw and nothing rescaled to an empty image
    draw();
    // At a size of 0 by 0, paint leaves the last rescaled image as it was rather than replacing it
    // with an empty one.
    EXPECT_EQ (clip.scaledLitImage.getBounds(), juce::Rectangle<int> (60, 24));
}
