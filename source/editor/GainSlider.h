#pragma once

#include "ValueSlider.h"

// Band gain and output gain in dB over a linear display range.
class GainSlider : public LinearSlider
{
public:
    GainSlider (const juce::String& componentName, double displayMin, double displayMax)
        : LinearSlider (componentName, displayMin, displayMax, "%.1f dB", 0.1)
    {
    }
};
