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
    ~DocumentOpener();

    // False when no viewer could be started.
    bool open (const juce::File& document);

private:
    // Collects viewers that have exited, so none is left behind as a zombie process.
    void forgetFinishedViewers();

    std::vector<std::unique_ptr<juce::ChildProcess>> viewers;

    JUCE_DECLARE_NON_COPYABLE (DocumentOpener)
};
