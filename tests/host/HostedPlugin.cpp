/*
 * Scans the bundle with JUCE's VST 3 format and instantiates the first description found; error is
 * set and instance stays null when the scan finds nothing or creation fails.
 */
#include "HostedPlugin.h"

HostedPlugin HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize)
{
    HostedPlugin hosted;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        hosted.error = "no plug-in found in " + bundle.getFullPathName();
        return hosted;
    }

    hosted.description = *types[0];
    hosted.instance = format.createInstanceFromDescription (hosted.description, sampleRate, blockSize, hosted.error);
    return hosted;
}
