#pragma once

#include "ValueSlider.h"

// Band gain and output gain in dB over a linear display range.
class GainSlider : public ValueSlider
{
public:
    GainSlider (const juce::String& componentName, double displayMin, double displayMax);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainSlider)
};
