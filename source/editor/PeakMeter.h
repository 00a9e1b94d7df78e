#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A clip indicator: lit or unlit image; a click only records itself for the editor's next meter
// update. Message thread only.
class PeakMeter : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    PeakMeter (const juce::Image& lit, const juce::Image& unlit);

    // Lights or darkens the indicator, forgets a click and repaints.
    void setLit (bool shouldBeLit);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::Image litImage;
    juce::Image unlitImage;
    juce::Image scaledLitImage;   // lit image at the component's size, made when first drawn there
    juce::Image scaledUnlitImage; // unlit image at the component's size, made when first drawn there
    bool isLit = false;
    bool wasClicked = false; // clicked since the last meter update

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeter)
};
