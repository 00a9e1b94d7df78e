#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Small pixel checks for drawings rendered headless.

inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// Colours read back from a premultiplied image lose a little precision at low alpha.
inline testing::AssertionResult sameColour (juce::Colour expected, juce::Colour actual, int tolerance = 2)
{
    const auto close = [&] (int a, int b) { return std::abs (a - b) <= tolerance; };
    if (close (expected.getRed(), actual.getRed()) && close (expected.getGreen(), actual.getGreen())
        && close (expected.getBlue(), actual.getBlue()) && close (expected.getAlpha(), actual.getAlpha()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "expected " << expected.toDisplayString (true)
                                       << ", got " << actual.toDisplayString (true);
}

inline bool isDrawn (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 127;
}

// First and last column (or row) of line `at` where more than half a pixel is drawn.
inline juce::Range<int> drawnSpan (const juce::Image& image, int at, bool alongRow)
{
    const auto length = alongRow ? image.getWidth() : image.getHeight();
    int first = -1, last = -1;
    for (int i = 0; i < length; ++i)
        if (alongRow ? isDrawn (image, i, at) : isDrawn (image, at, i))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    return { first, last };
}

inline int highestAlpha (const juce::Image& image)
{
    int highest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            highest = juce::jmax (highest, (int) image.getPixelAt (x, y).getAlpha());
    return highest;
}
