#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A plug-in bundle loaded the way a DAW loads it: through JUCE's VST 3 host.
struct HostedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;

    // Message thread. On failure instance is null and error says why.
    static HostedPlugin load (const juce::File& bundle, double sampleRate = 44100.0, int blockSize = 512);
};
