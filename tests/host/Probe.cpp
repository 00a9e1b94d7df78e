// Loads an installed bundle through JUCE's VST 3 host and prints what a DAW would see of it.
#include "HostedPlugin.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: corvelle_probe PATH.vst3\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    auto hosted = HostedPlugin::load (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (hosted.instance == nullptr)
    {
        std::cerr << "could not load " << argv[1] << ": " << hosted.error << "\n";
        return 1;
    }

    // The latency is what a DAW reads once it has prepared the plug-in; it arrives through the
    // host's message loop.
    constexpr double sampleRate = 48000.0;
    auto& plugin = *hosted.instance;
    plugin.enableAllBuses();
    plugin.prepareToPlay (sampleRate, 512);
    for (int i = 0; i < 20; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    const auto& d = hosted.description;
    std::cout << "name:       " << d.name << "\n"
              << "vendor:     " << d.manufacturerName << "\n"
              << "version:    " << d.version << "\n"
              << "category:   " << d.category << "\n"
              << "parameters: " << hosted.instance->getParameters().size() << "\n"
              << "latency:    " << plugin.getLatencySamples() << " samples at " << sampleRate << " Hz\n";
    plugin.releaseResources();
    return 0;
}
