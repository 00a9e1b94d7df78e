/*
 * Shows a normalised slider value (0..1) as a number in a linear display range and turns typed
 * text back into it, clamped to that range. The wheel rule turns wheel deltas into steps of at
 * least one interval. LinearSlider supplies the text format and the Shift factor for that rule.
 */
#include "ValueSlider.h"

#include <cmath>

namespace
{
constexpr float wheelScale = 0.15f;
}

ValueSlider::ValueSlider (const juce::String& componentName, double minimum, double maximum)
    : juce::Slider (componentName), displayMin (minimum), displayMax (maximum)
{
}

double ValueSlider::readNumber (const juce::String& text)
{
    // getDoubleValue also reads "nan" and "inf", which must never reach a parameter.
    const double number = text.getDoubleValue();
    return std::isfinite (number) ? number : 0.0;
}

double ValueSlider::linearDisplayValue (double sliderValue) const
{
    // With a range of -18..18, slider value 0.25 gives 0.25 * 36 - 18 = -9.
    return sliderValue * (displayMax - displayMin) + displayMin;
}

double ValueSlider::linearSliderValue (double displayValue) const
{
    // Clamping first keeps typed values inside 0..1: 30 in a range of -18..18 reads as 1.
    return (juce::jlimit (displayMin, displayMax, displayValue) - displayMin) / (displayMax - displayMin);
}

void ValueSlider::moveByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, double fineFactor)
{
    if (! isEnabled() || isTwoValue())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // An empty range, or a drag in progress, leaves the value alone.
    if (getMaximum() <= getMinimum() || e.mods.isAnyMouseButtonDown())
        return;

    // Horizontal movement wins whenever there is any.
    const float amount = (wheel.deltaX != 0.0f ? -wheel.deltaX : wheel.deltaY) * wheelScale;
    const double value = getValue();
    const double proportion = juce::jlimit (0.0, 1.0, valueToProportionOfLength (value) + amount);
    const double target = proportionOfLengthToValue (proportion);

    // At least one interval, so a small delta still moves the value after snapping. A target equal
    // to the value, as at either end, gives no step.
    double step = target == value ? 0.0 : juce::jmax (getInterval(), std::abs (target - value));
    if (e.mods.isShiftDown())
        step *= fineFactor;

    // The step's direction comes from the target, so Shift scaling only shortens the move.
    const double moved = target < value ? value - step : value + step;
    // Synchronous, so a control refresh between the event and its delivery cannot undo the move.
    setValue (snapValue (moved, notDragging), juce::sendNotificationSync);
}

LinearSlider::LinearSlider (const juce::String& componentName, double minimum, double maximum,
                            const char* format, double fineFactor)
    : ValueSlider (componentName, minimum, maximum), textFormat (format), shiftFineFactor (fineFactor)
{
}

void LinearSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    moveByWheel (e, wheel, shiftFineFactor);
}

double LinearSlider::getValueFromText (const juce::String& text) { return linearSliderValue (readNumber (text)); }

juce::String LinearSlider::getTextFromValue (double value)
{
    return juce::String::formatted (textFormat, linearDisplayValue (value));
}
