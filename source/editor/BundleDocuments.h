#pragma once

#include <juce_core/juce_core.h>

// The documents that travel in the plug-in bundle's Contents/Resources folder, and opening them
// in the system's viewer. Message thread.
namespace BundleDocuments
{
// The Resources folder of the bundle that holds the given file. On Linux the plug-in's file is
// the shared library inside the bundle, so the bundle is the nearest enclosing folder whose name
// ends in ".vst3"; a file in no such folder counts as the bundle itself.
juce::File resourcesFolder (const juce::File& pluginFile);

// The Resources folder of the bundle this code runs from.
juce::File resourcesFolder();

// Opens the document in the system's default application and returns whether the opener
// started. On Linux the opener gets the path as an argument of its own, so no shell reads it.
bool openDocument (const juce::File& document);
} // namespace BundleDocuments
