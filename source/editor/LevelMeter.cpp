/*
 * Draws a meter as two image strips that meet at one boundary row (or column when horizontal).
 * paint copies the lit strip on one side of the boundary and the unlit strip on the other at 1:1,
 * so resized first rescales both strips to the component. setLevel smooths the level, turns it
 * into a boundary through boundaryFor and repaints only the band between the old and the new
 * boundary. The constructor and reset put the boundary at level 0.
 */
#include "LevelMeter.h"

#include <cmath>

namespace
{
// levelFromPeak reads a zero peak as this level, where log10 would give minus infinity.
constexpr float silenceDb = -144.0f;
constexpr float meterRangeDb = 60.0f;

juce::Image rescaledTo (const juce::Image& image, int width, int height)
{
    // Zero-sized images assert and draw nothing anyway.
    if (width <= 0 || height <= 0)
        return {};
    return image.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

void drawPart (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> part)
{
    // Clipping to the image keeps the source rectangle inside it, and an invalid, zero-sized strip
    // draws nothing.
    part = part.getIntersection (image.getBounds());
    if (image.isValid() && ! part.isEmpty())
        g.drawImage (image, part.getX(), part.getY(), part.getWidth(), part.getHeight(),
                     part.getX(), part.getY(), part.getWidth(), part.getHeight());
}
} // namespace

LevelMeter::LevelMeter (const juce::Image& litStrip, const juce::Image& unlitStrip)
    : litImage (litStrip), unlitImage (unlitStrip), scaledLitImage (litStrip), scaledUnlitImage (unlitStrip)
{
    boundary = lastBoundary = boundaryFor (0.0f);
}

float LevelMeter::levelFromPeak (float peak)
{
    // Example: a peak of 0.1 is -20 dB and gives 1 - 20/60 ≈ 0.667. A zero peak gives 1 - 144/60 =
    // -1.4, which setLevel clamps to 0.
    const float db = peak == 0.0f ? silenceDb : 20.0f * std::log10 (peak);
    return 1.0f + db / meterRangeDb;
}

void LevelMeter::setLevel (float x)
{
    // A NaN would pass the clamp and reach the integer boundary.
    x = std::isfinite (x) ? juce::jlimit (0.0f, 1.0f, x) : 0.0f;

    // A rise jumps only with instantAttack. Otherwise, and on a fall, the level moves toward x by
    // releaseCoefficient: with 0.5, smoothed 0.8 and x 0.2 give 0.5. The default coefficient of 0
    // makes falls immediate as well.
    if (x > level && instantAttack)
        smoothedLevel = x;
    else
        smoothedLevel = (smoothedLevel - x) * releaseCoefficient + x;

    level = (float) smoothedLevel;
    boundary = boundaryFor (level);

    if (boundary != lastBoundary)
    {
        const int from = juce::jmin (boundary, lastBoundary);
        const int to = juce::jmax (boundary, lastBoundary);
        if (horizontal)
            repaint (from, 0, to - from, scaledUnlitImage.getHeight());
        else
            repaint (0, from, scaledUnlitImage.getWidth(), to - from);
        lastBoundary = boundary;
    }
}

void LevelMeter::reset()
{
    level = 0.0f;
    smoothedLevel = 0.0;
    // lastBoundary follows, or the next level at the old boundary would skip its repaint.
    boundary = lastBoundary = boundaryFor (0.0f);
    repaint();
}

void LevelMeter::mouseDown (const juce::MouseEvent&) { sendChangeMessage(); }

void LevelMeter::paint (juce::Graphics& g)
{
    const bool litAfter = litAfterBoundary();
    drawPart (g, litAfter ? scaledUnlitImage : scaledLitImage, partBefore (boundary));
    drawPart (g, litAfter ? scaledLitImage : scaledUnlitImage, partAfter (boundary));
}

void LevelMeter::resized()
{
    scaledLitImage = rescaledTo (litImage, getWidth(), getHeight());
    scaledUnlitImage = rescaledTo (unlitImage, getWidth(), getHeight());
    // Recomputes the boundary for the new extent from the level already shown.
    setLevel (level);
}

bool LevelMeter::litAfterBoundary() const { return horizontal == reversed; }

int LevelMeter::extent() const { return horizontal ? scaledUnlitImage.getWidth() : scaledUnlitImage.getHeight(); }

int LevelMeter::boundaryFor (float shownLevel) const
{
    const float size = (float) extent();
    // Example: a vertical meter that is not reversed, 100 high, at level 0.6 puts the boundary at
    // row 40, so rows 40 to 100 show the lit strip.
    const float fractionBefore = litAfterBoundary() ? 1.0f - shownLevel : shownLevel;
    return juce::jlimit (0, extent(), (int) (fractionBefore * size + 0.5f));
}

juce::Rectangle<int> LevelMeter::partBefore (int position) const
{
    return horizontal ? juce::Rectangle<int> (0, 0, position, getHeight())
                      : juce::Rectangle<int> (0, 0, getWidth(), position);
}

juce::Rectangle<int> LevelMeter::partAfter (int position) const
{
    return horizontal ? juce::Rectangle<int> (position, 0, getWidth() - position, getHeight())
                      : juce::Rectangle<int> (0, position, getWidth(), getHeight() - position);
}
