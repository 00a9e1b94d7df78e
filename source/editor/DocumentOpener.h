#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Opens a document in the desktop's default application. On Linux it starts xdg-open with the
// path as its own argument, with no shell between, so no character of an install path is ever
// interpreted and a document with the execute bit set is opened, not run. Message thread only.
class DocumentOpener
{
public:
    DocumentOpener() = default;

    // False when no viewer could be started.
    bool open (const juce::File& document);

private:
    // Viewers still running are kept for the life of the process, whichever editor started them,
    // and those that have exited are collected at the next open, so none is left a zombie.
    static std::vector<std::unique_ptr<juce::ChildProcess>>& viewers();
    static void forgetFinishedViewers();

    JUCE_DECLARE_NON_COPYABLE (DocumentOpener)
};
