/*
 * Bandwidth slider. Wheel moves go through moveByWheel with a fine factor of 0.25. Typed and shown
 * text pass through the linear display range, shown with one decimal and "Oct".
 */
#include "BWSlider.h"

namespace
{
constexpr double shiftFineFactor = 0.25;
}

BWSlider::BWSlider (const juce::String& componentName, double displayMin, double displayMax)
    : ValueSlider (componentName, displayMin, displayMax)
{
}

void BWSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    moveByWheel (e, wheel, shiftFineFactor);
}

double BWSlider::getValueFromText (const juce::String& text) { return linearSliderValue (readNumber (text)); }

juce::String BWSlider::getTextFromValue (double value)
{
    return juce::String::formatted ("%.1f Oct", linearDisplayValue (value));
}
