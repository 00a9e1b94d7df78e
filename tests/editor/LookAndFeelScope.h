#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes the look-and-feel JUCE's default for one test, as the editor does.
struct ScopedDefaultLookAndFeel
{
    explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lf)
        : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lf);
        // Typefaces JUCE resolved under an earlier default stay cached by name otherwise.
        juce::Typeface::clearTypefaceCache();
    }

    ~ScopedDefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (previous);
        juce::Typeface::clearTypefaceCache();
    }

    juce::LookAndFeel* previous;
};

// Writes an image as CORVELLE_SNAPSHOT_DIR/name.png, for people to look at; tests never read it back.
inline void writeSnapshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (CORVELLE_SNAPSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}
