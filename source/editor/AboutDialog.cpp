#include "AboutDialog.h"

AboutDialog::AboutDialog()
{
    setAlwaysOnTop (true);
    setSize (initialWidth, initialHeight);
    // The logo, texts, link and acknowledgements button come with the About box's own work.
}

void AboutDialog::mouseDown (const juce::MouseEvent&) { sendChangeMessage(); }

void AboutDialog::paint (juce::Graphics& g) { g.fillAll (juce::Colours::white); }
