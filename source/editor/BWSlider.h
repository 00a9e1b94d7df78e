#pragma once

#include "ValueSlider.h"

// Bell bandwidth in octaves over a linear display range.
class BWSlider : public LinearSlider
{
public:
    BWSlider (const juce::String& componentName, double displayMin, double displayMax)
        : LinearSlider (componentName, displayMin, displayMax, "%.1f Oct", 0.25)
    {
    }
};
