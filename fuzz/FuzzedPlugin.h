#pragma once

#include "JucePlugin.h"
#include "StateXml.h"
#include "TempHome.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// One processor for the whole run, in a temporary home, with JUCE's message manager, and what
// no input may break.
struct FuzzedPlugin
{
    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    JucePlugin plugin;

    static FuzzedPlugin& get()
    {
        static FuzzedPlugin instance;
        return instance;
    }

    // Every parameter inside its range, as the host and the engine read it; no "nan" in the
    // sets; every queued change a parameter index with a normalised value; and whatever was
    // loaded, the state written next is one the reader takes.
    void check()
    {
        for (auto* p : plugin.getParameters())
        {
            const int index = p->getParameterIndex();
            within (p->getValue(), 0.0, 1.0, "normalised value", index);

            if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (p))
                within (f->get(), f->range.start, f->range.end, "float value", index);
            else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (p))
                within (i->get(), i->getRange().getStart(), i->getRange().getEnd(), "integer value", index);
            else if (p->getValue() != 0.0f && p->getValue() != 1.0f)
                fail ("switch value", index, p->getValue());
        }

        for (int i = 0; i < plugin.abBufferA->size(); ++i)
            if (std::isnan (plugin.abBufferA->get (i)) || std::isnan (plugin.abBufferB->get (i)))
                fail ("set entry", i, NAN);

        plugin.parameterChangeQueue.drain ([] (int index, float value)
        {
            within (index, 0, Parameters::count - 1, "queued index", index);
            within (value, 0.0, 1.0, "queued value", index);
        });

        juce::MemoryBlock written;
        plugin.getStateInformation (written);
        const auto state = StateXml::fromBinary (written.getData(), written.getSize());
        if (state == nullptr || ! state->hasTagName (StateXml::stateTagName()) || state->getNumAttributes() != 124)
            fail ("written state", -1, (double) written.getSize());
    }

private:
    [[noreturn]] static void fail (const char* what, int index, double value)
    {
        std::fprintf (stderr, "out of range: %s of parameter %d is %g\n", what, index, value);
        std::abort();
    }

    static void within (double value, double low, double high, const char* what, int index)
    {
        if (! (value >= low && value <= high))
            fail (what, index, value);
    }
};
