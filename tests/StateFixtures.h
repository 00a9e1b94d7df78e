#pragma once

#include "JucePlugin.h"

#include <cmath>
#include <vector>

// Everything a state load may change: every parameter's normalised value and both sets.
struct StateSnapshot
{
    std::vector<float> parameters, setA, setB;

    explicit StateSnapshot (const JucePlugin& plugin)
    {
        for (auto* p : plugin.getParameters())
            parameters.push_back (p->getValue());

        for (int i = 0; i < plugin.abBufferA->size(); ++i)
        {
            setA.push_back (plugin.abBufferA->get (i));
            setB.push_back (plugin.abBufferB->get (i));
        }
    }

    bool operator== (const StateSnapshot& other) const
    {
        return parameters == other.parameters && setA == other.setA && setB == other.setB;
    }
};

// Moves every parameter away from its default and gives every entry of both sets its own
// value, as a user's session would; variant picks one of several such states.
inline void changeEverything (JucePlugin& plugin, int variant = 0)
{
    for (auto* p : plugin.getParameters())
    {
        const float initial = p->getDefaultValue();
        const int steps = p->getNumSteps();

        if (steps < 100) // ints and bools: another step of the range
        {
            const int current = juce::roundToInt (initial * (float) (steps - 1));
            const int next = (current + 1 + variant % (steps - 1)) % steps;
            p->setValueNotifyingHost ((float) next / (float) (steps - 1));
        }
        else
        {
            const float shift = 0.37f + 0.11f * (float) variant + 0.013f * (float) p->getParameterIndex();
            p->setValueNotifyingHost (std::fmod (initial + shift, 1.0f));
        }
    }

    for (int i = 0; i < plugin.abBufferA->size(); ++i)
    {
        plugin.abBufferA->set (i, 0.01f * (float) (i + 1) + 0.003f * (float) variant);
        plugin.abBufferB->set (i, 0.97f - 0.01f * (float) i - 0.003f * (float) variant);
    }
}

inline juce::MemoryBlock stateOf (JucePlugin& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

inline juce::MemoryBlock utf8 (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

// JUCE's container laid out by hand: magic "VC2!", little-endian length, text, zero byte.
inline juce::MemoryBlock handMadeContainer (const void* text, size_t size)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) size);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock handMadeContainer (const juce::String& text)
{
    return handMadeContainer (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// The XML text of a container written by the plug-in.
inline juce::String textOf (const juce::MemoryBlock& container)
{
    return juce::String::fromUTF8 (static_cast<const char*> (container.getData()) + 8, (int) container.getSize() - 9);
}
