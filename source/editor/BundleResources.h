#pragma once

#include <juce_core/juce_core.h>

// Where the plug-in bundle keeps its documents (the help document, the acknowledgements page).
namespace BundleResources
{
// The Contents/Resources folder of the bundle that holds pluginFile, which may be the bundle
// itself (macOS) or the library inside it (Linux, Windows): the nearest folder named "*.vst3"
// at or above it. No such folder gives an empty File. Any thread.
juce::File folderFor (const juce::File& pluginFile);

// The same for this plug-in's own binary.
juce::File folder();
} // namespace BundleResources
