#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's display of the transfer curve and the analyzer. It tells the editor about mouse
// edits with action messages and about a click beside the bands with a change message. Message
// thread only.
class Graph : public juce::Component,
              public juce::SettableTooltipClient,
              public juce::ChangeBroadcaster,
              public juce::ActionBroadcaster
{
public:
    static constexpr int allBands = -1;

    Graph();

    // The editor's refresh: band 0..6, or allBands; any other value recomputes no band.
    void updateBandPrototype (int band);
    void updateCurve (int band);
    void renderBackground();
    void updateAnalyzerPath();
    void resetSpectrum();

    void paint (juce::Graphics&) override;

    // How often the editor asked for each update, and the band of the last request; lets the
    // editor's refresh be checked without drawing.
    struct Requests
    {
        int prototypes = 0, curves = 0, backgrounds = 0, analyzerPaths = 0, spectrumResets = 0;
        int lastPrototypeBand = 0, lastCurveBand = 0;
    };
    Requests requests;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Graph)
};
