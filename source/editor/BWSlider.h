#pragma once

#include "ValueSlider.h"

// Bell bandwidth in octaves over a linear display range.
class BWSlider : public ValueSlider
{
public:
    BWSlider (const juce::String& componentName, double displayMin, double displayMax);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BWSlider)
};
