#include "DocumentOpener.h"

#include <algorithm>

std::vector<std::unique_ptr<juce::ChildProcess>>& DocumentOpener::viewers()
{
    static std::vector<std::unique_ptr<juce::ChildProcess>> running;
    return running;
}

bool DocumentOpener::open (const juce::File& document)
{
   #if JUCE_LINUX || JUCE_BSD
    forgetFinishedViewers();

    auto viewer = std::make_unique<juce::ChildProcess>();
    if (! viewer->start (juce::StringArray { "xdg-open", document.getFullPathName() }, 0))
        return false;

    viewers().push_back (std::move (viewer));
    return true;
   #else
    return juce::URL (document).launchInDefaultBrowser();
   #endif
}

void DocumentOpener::forgetFinishedViewers()
{
    // isRunning reaps a viewer that has exited.
    auto& running = viewers();
    running.erase (std::remove_if (running.begin(), running.end(), [] (const auto& viewer) { return ! viewer->isRunning(); }),
                   running.end());
}
