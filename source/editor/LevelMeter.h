#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An image-strip level meter: the lit strip shows below the boundary, the unlit strip above it.
// Message thread only.
class LevelMeter : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::SettableTooltipClient
{
public:
    LevelMeter (const juce::Image& litStrip, const juce::Image& unlitStrip);

    // Meter level (0 at -60 dB, 1 at 0 dB, below 0 under -60 dB) of a linear peak; 0 reads -144 dB.
    static float levelFromPeak (float peak);

    // Shows level x (clamped to 0..1, non-finite as 0): a rise at once, a fall by releaseCoefficient
    // per call; repaints only the rows the boundary crossed.
    void setLevel (float x);

    // Empty meter, full repaint.
    void reset();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Image litImage;
    juce::Image unlitImage;
    juce::Image scaledLitImage;   // the lit strip at the component's size
    juce::Image scaledUnlitImage; // the unlit strip at the component's size
    int boundary = 0;             // row (column when horizontal) where unlit and lit meet
    int lastBoundary = 0;
    float level = 0.0f;
    bool horizontal = false;
    bool reversed = false; // lit part grows from the top (from the right when horizontal)
    bool instantAttack = true;
    double releaseCoefficient = 0.0;
    double smoothedLevel = 0.0;

private:
    bool litAfterBoundary() const;
    int extent() const;
    int boundaryFor (float shownLevel) const;
    juce::Rectangle<int> partBefore (int position) const;
    juce::Rectangle<int> partAfter (int position) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
