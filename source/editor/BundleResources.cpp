/*
 * Walks up from a file to the nearest folder named "*.vst3" and returns its Contents/Resources. It
 * returns an empty File when the walk reaches the root or an empty File first.
 */
#include "BundleResources.h"

namespace BundleResources
{
juce::File folderFor (const juce::File& pluginFile)
{
    for (auto candidate = pluginFile; candidate != juce::File(); candidate = candidate.getParentDirectory())
    {
        if (candidate.getFileName().endsWithIgnoreCase (".vst3"))
            return candidate.getChildFile ("Contents").getChildFile ("Resources");

        // Needed because a root's parent is the root itself.
        if (candidate.isRoot())
            break;
    }
    return {};
}

juce::File folder()
{
    return folderFor (juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}
} // namespace BundleResources
