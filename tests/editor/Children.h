#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A component's direct children of one type, in their order.
template <typename Child>
std::vector<Child*> children (juce::Component& parent)
{
    std::vector<Child*> found;
    for (auto* child : parent.getChildren())
        if (auto* c = dynamic_cast<Child*> (child))
            found.push_back (c);
    return found;
}
