/*
 * Maps a 0..1 slider value to a frequency on a logarithmic scale between displayMin and
 * displayMax. It parses and formats frequency text and steps by amounts that grow with the
 * frequency. Text input and steps are clamped to the range before mapping back, so the logarithm
 * only sees positive frequencies.
 */
#include "FreqSlider.h"

#include <cmath>

namespace
{
// Passed to ValueSlider's moveByWheel.
constexpr double shiftFineFactor = 0.1;

// For example, 99 Hz steps by 1, 100 Hz by 10, and 1000 Hz by 100.
double frequencyStep (double frequency)
{
    if (frequency < 100.0)
        return 1.0;
    return frequency < 1000.0 ? 10.0 : 100.0;
}
} // namespace

// The span is computed once; both mappings divide or multiply by it.
FreqSlider::FreqSlider (const juce::String& componentName, double displayMin, double displayMax)
    : ValueSlider (componentName, displayMin, displayMax), displayLogSpan (std::log10 (displayMax / displayMin))
{
}

void FreqSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    moveByWheel (e, wheel, shiftFineFactor);
}

double FreqSlider::getValueFromText (const juce::String& text)
{
    const int first = text.indexOfIgnoreCase ("k");
    const int last = text.lastIndexOfIgnoreCase ("k");
    double frequency = readNumber (text);
    if (first > 0 && first == last) // "1k5" is 1500 Hz: the part after the letter counts whole hundreds
        frequency = 1000.0 * readNumber (text.substring (0, first)) + 100.0 * readNumber (text.substring (first + 1));

    // Huge halves can still overflow; treat that like any other unreadable number.
    if (! std::isfinite (frequency))
        frequency = 0.0;

    // An unreadable text, read as 0 Hz, is clamped up to displayMin, which gives value 0.
    return valueFromFrequency (juce::jlimit (displayMin, displayMax, frequency));
}

juce::String FreqSlider::getTextFromValue (double value)
{
    const double frequency = frequencyFromValue (value);
    // Rounding can still print "1000 Hz" for 999.6 Hz.
    if (frequency < 1000.0)
        return juce::String::formatted ("%.0f Hz", frequency);
    return juce::String::formatted ("%.1f kHz", frequency / 1000.0);
}

void FreqSlider::stepFrequency (bool up)
{
    const double frequency = frequencyFromValue (getValue());
    const double step = frequencyStep (frequency);
    const double moved = juce::jlimit (displayMin, displayMax, up ? frequency + step : frequency - step);
    // Synchronous, so a control refresh during auto-repeat cannot swallow a step.
    setValue (valueFromFrequency (moved), juce::sendNotificationSync);
}

double FreqSlider::frequencyFromValue (double value) const
{
    // With 20..20000 Hz the span is 3, so value 0.5 gives 20 * 10^1.5, about 632 Hz.
    return displayMin * std::pow (10.0, value * displayLogSpan);
}

double FreqSlider::valueFromFrequency (double frequency) const
{
    // This is the inverse of frequencyFromValue; 632 Hz gives back about 0.5.
    return std::log10 (frequency / displayMin) / displayLogSpan;
}
