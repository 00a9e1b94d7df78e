#pragma once

#include "ValueSlider.h"

// Band frequency over a logarithmic display range; reads "1k5", "1.5k" and "10 kHz".
class FreqSlider : public ValueSlider
{
public:
    FreqSlider (const juce::String& componentName, double displayMin, double displayMax);

    const double displayLogSpan; // log10 (displayMax / displayMin)

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    // Message thread. One step of the "+"/"-" buttons: 1 Hz below 100 Hz, 10 Hz below 1 kHz, else
    // 100 Hz; listeners hear of it at once.
    void stepFrequency (bool up);

private:
    double frequencyFromValue (double value) const;
    double valueFromFrequency (double frequency) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqSlider)
};
