#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for calling a control's handlers directly, without a window.

// A mouse event on target at position, for a press at downAt.
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position = {},
                                   juce::Point<float> downAt = {}, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downAt,
             now,
             1,
             position != downAt };
}

// A click at the centre of target.
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::ModifierKeys mods = {})
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    return mouseEvent (target, centre, centre, mods);
}

inline juce::MouseWheelDetails wheelDetails (float deltaX, float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}
