#pragma once

#include <juce_core/juce_core.h>

// Opens documents and links in the desktop's default application: the help document, the
// acknowledgements page and the About box's web link. On Linux xdg-open gets the path or link as
// its one argument, with no shell between, so no character of it is interpreted and a document
// with the execute bit set is opened, not run; and the viewer is never left a zombie of the host.
// Message thread; it returns once the viewer is on its way.
namespace DocumentOpener
{
// False when nothing was started: an empty path, or no process could be made.
bool open (const juce::File& document);

// False when nothing was started: a link that does not begin with its scheme ("https:"), which
// xdg-open might read as an option, or no process could be made.
bool open (const juce::URL& link);
} // namespace DocumentOpener
