#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Real input and screenshots on the X display the tests run on, through xdotool and xwd, so the
// plug-in sees exactly the events a user's mouse makes. Screen coordinates throughout.
namespace XSession
{
// Runs the host's message loop for the given time, so both the host and the plug-in handle
// what is pending.
void pump (int milliseconds);

void moveTo (juce::Point<int> position);
void click (juce::Point<int> position, int button = 1);
void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8);
// One notch of the wheel (xdotool buttons 4 and 5).
void wheel (juce::Point<int> position, bool up);

// Key presses, by X key names ("Down", "Return"), to the window that has the keyboard.
void keys (const juce::StringArray& names);

// The whole screen; also written to file when one is given.
juce::Image screenshot (const juce::File& file = {});

// True when the two images differ anywhere inside area.
bool differs (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);
}
