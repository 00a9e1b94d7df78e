#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The About box: a panel in front of the editor's other children, hidden until the settings menu
// shows it; a click on it asks the editor (by a change message) to hide it. Message thread only.
class AboutDialog : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int initialWidth = 640;
    static constexpr int initialHeight = 282;

    AboutDialog();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};
