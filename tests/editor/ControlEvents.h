#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for calling a control's handlers directly, without a window.
inline juce::MouseEvent mouseEventAt (juce::Component& target, juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             target.getLocalBounds().getCentre().toFloat(),
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             target.getLocalBounds().getCentre().toFloat(),
             now,
             1,
             false };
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
