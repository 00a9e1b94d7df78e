#include "TempHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// JUCE's message manager exists for the whole run, as inside a host, and the preferences store
// stays out of the real home.
int main (int argc, char** argv)
{
    TempHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
