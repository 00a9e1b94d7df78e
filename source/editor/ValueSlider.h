#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider over a parameter's normalised value (0..1) that shows and reads it in the units of a
// display range. The subclasses supply the text forms; the wheel rule is shared.
class ValueSlider : public juce::Slider
{
public:
    ValueSlider (const juce::String& componentName, double displayMin, double displayMax);

    const double displayMin; // shown value at slider value 0
    const double displayMax; // shown value at slider value 1

protected:
    // The number at the start of typed text; text without one, or with a non-finite one, reads 0.
    static double readNumber (const juce::String& text);

    double linearDisplayValue (double sliderValue) const;
    double linearSliderValue (double displayValue) const;

    // Message thread. The wheel rule of the band sliders: at least one interval per event, scaled by
    // fineFactor while Shift is held.
    void moveByWheel (const juce::MouseEvent&, const juce::MouseWheelDetails&, double fineFactor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueSlider)
};

// A slider whose display range is linear, shown with one decimal and a unit (gain, bandwidth).
class LinearSlider : public ValueSlider
{
public:
    // textFormat formats the shown value; shiftFineFactor scales a wheel step while Shift is held.
    LinearSlider (const juce::String& componentName, double displayMin, double displayMax,
                  const char* textFormat, double shiftFineFactor);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

private:
    const char* const textFormat;
    const double shiftFineFactor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearSlider)
};
