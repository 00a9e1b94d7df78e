/*
 * Converts between a cut slope in dB per octave and a slider value in which each interval doubles
 * the slope from displayMin. Typed text is read back through a fast, approximate log10.
 */
#include "SlopeSlider.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr float log10Of2Single = 0.30103f;
constexpr double log10Of2 = 0.30102999566398120;

// log10 of a positive normal float: exponent times log10 2, plus a quadratic for log10 of the
// mantissa on [1, 2).
float fastLog10 (float r)
{
    std::uint32_t bits;
    std::memcpy (&bits, &r, sizeof bits);
    const int exponent = (int) ((bits >> 23) & 0xffu) - 127;
    const float mantissa = (float) ((bits & 0x7fffffu) | 0x800000u) * (1.0f / 8388608.0f);
    return (float) exponent * log10Of2Single + ((-0.10501969f * mantissa + 0.61608905f) * mantissa - 0.51106936f);
}
} // namespace

SlopeSlider::SlopeSlider (const juce::String& componentName, double displayMin, double displayMax)
    : ValueSlider (componentName, displayMin, displayMax)
{
}

double SlopeSlider::getValueFromText (const juce::String& text)
{
    const double slope = juce::jlimit (displayMin, displayMax, readNumber (text));
    const float ratio = (float) slope / (float) displayMin;
    // Example: with displayMin 6 and an interval of 1, typed 24 dB gives ratio 4, and log10 4 /
    // log10 2 = 2. getTextFromValue turns 2 back into 6 · 2² = 24.0 dB.
    return (double) fastLog10 (ratio) / log10Of2 * getInterval();
}

juce::String SlopeSlider::getTextFromValue (double value)
{
    return juce::String::formatted ("%.1f dB", displayMin * std::pow (2.0, value / getInterval()));
}
