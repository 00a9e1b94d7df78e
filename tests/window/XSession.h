#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Real input and screen captures on the X display the tests run on: xdotool for the mouse and
// keys, so the plug-in sees exactly the events a user's mouse makes, and Xlib's XGetImage for the
// pixels. Screen coordinates throughout.
//
// Nothing here waits for time: events go out in order and the X server keeps that order, so a
// test waits only for the state it checks, with `waitUntil`.
namespace XSession
{
// Long enough for a machine whose every core is busy with other work.
constexpr int defaultDeadlineMs = 20000;

// Runs the host's message loop, so the host and the plug-in handle what is pending, until the
// condition holds or the deadline passes; true when it held.
bool waitUntil (const std::function<bool()>& condition, int deadlineMs = defaultDeadlineMs);

// Handles every X event the server has made so far, and every message they led to.
void settle();

void moveTo (juce::Point<int> position);
void click (juce::Point<int> position, int button = 1);
void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8);
// One notch of the wheel (xdotool buttons 4 and 5).
void wheel (juce::Point<int> position, bool up);

// Key presses, by X key names ("Down", "Return"), to the window that has the keyboard.
void keys (const juce::StringArray& names);

// Where a native window's top-left corner is on the screen, as the X server has placed it: the
// window manager may put a window elsewhere than asked, and JUCE hears of that later.
juce::Point<int> originOf (void* nativeWindow);

// What the screen shows inside area (clipped to the screen), read directly from the X server.
juce::Image capture (juce::Rectangle<int> area);

// The whole screen, written to file for people to look at.
juce::Image screenshot (const juce::File& file);

// True when the two captures differ in size or in any pixel.
bool differs (const juce::Image& a, const juce::Image& b);

// Captures area until it differs from before; true when it did before the deadline.
bool waitForChange (const juce::Image& before, juce::Rectangle<int> area, int deadlineMs = defaultDeadlineMs);

// Captures area until it has stayed the same for several of the editor's 33 ms refreshes, so
// that what shows there is drawn in full; that last capture, or an invalid image at the deadline.
juce::Image waitUntilStill (juce::Rectangle<int> area, int deadlineMs = defaultDeadlineMs);
}
