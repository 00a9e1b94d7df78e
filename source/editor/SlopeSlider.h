#pragma once

#include "ValueSlider.h"

// Cut slope in dB per octave: each interval of the slider doubles the shown slope. The wheel is
// juce::Slider's own.
class SlopeSlider : public ValueSlider
{
public:
    SlopeSlider (const juce::String& componentName, double displayMin, double displayMax);

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlopeSlider)
};
