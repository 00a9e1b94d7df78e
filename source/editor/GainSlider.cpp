/*
 * Wheel moves go through the shared wheel step with a fine factor of 0.1, and the text box parses
 * and prints values as one-decimal dB mapped through the linear display range.
 */
#include "GainSlider.h"

namespace
{
constexpr double shiftFineFactor = 0.1;
}

GainSlider::GainSlider (const juce::String& componentName, double displayMin, double displayMax)
    : ValueSlider (componentName, displayMin, displayMax)
{
}

void GainSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    moveByWheel (e, wheel, shiftFineFactor);
}

double GainSlider::getValueFromText (const juce::String& text) { return linearSliderValue (readNumber (text)); }

juce::String GainSlider::getTextFromValue (double value)
{
    return juce::String::formatted ("%.1f dB", linearDisplayValue (value));
}
