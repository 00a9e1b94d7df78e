#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A band's on/off button that shows its filter shape instead of a text.
class FilterButton : public juce::TextButton
{
public:
    enum IconType
    {
        noIcon = 0, // plain text button
        lowCutIcon = 1,
        lowShelfIcon = 2,
        bellIcon = 3,
        highShelfIcon = 4,
        highCutIcon = 5
    };

    explicit FilterButton (const juce::String& componentName);

    int iconType = noIcon; // any value outside 0..5 draws the background only

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterButton)
};
