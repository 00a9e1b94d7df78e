/*
 * Finds the Resources folder of the bundle that holds a file by walking up to the nearest folder
 * named "*.vst3", and opens a document in the system viewer. On Linux and BSD it uses xdg-open as
 * a child process; elsewhere it uses juce::Process::openDocument.
 */
#include "BundleDocuments.h"

namespace BundleDocuments
{
juce::File resourcesFolder (const juce::File& pluginFile)
{
    auto bundle = pluginFile;

    // The walk stops at the root, whose parent is itself.
    for (auto folder = pluginFile; folder != folder.getParentDirectory(); folder = folder.getParentDirectory())
    {
        if (folder.getFileName().endsWithIgnoreCase (".vst3"))
        {
            bundle = folder;
            break;
        }
    }

    // With no ".vst3" folder above it, the file itself stands as the bundle, so "/usr/lib/x.so"
    // gives "/usr/lib/x.so/Contents/Resources".
    return bundle.getChildFile ("Contents").getChildFile ("Resources");
}

juce::File resourcesFolder()
{
    return resourcesFolder (juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}

bool openDocument (const juce::File& document)
{
#if JUCE_LINUX || JUCE_BSD
    // Openers still running are kept, and finished ones reaped here, so none is left a zombie.
    static juce::OwnedArray<juce::ChildProcess> openers;

    // Counting down keeps removal from skipping the next entry.
    for (int i = openers.size(); --i >= 0;)
        if (! openers.getUnchecked (i)->isRunning())
            openers.remove (i);

    auto opener = std::make_unique<juce::ChildProcess>();

    if (! opener->start (juce::StringArray { "xdg-open", document.getFullPathName() }, 0))
        return false;

    // Ownership passes to the static array only after a successful start; on failure the process
    // is destroyed on return.
    openers.add (opener.release());
    return true;
#else
    return juce::Process::openDocument (document.getFullPathName(), {});
#endif
}
} // namespace BundleDocuments
