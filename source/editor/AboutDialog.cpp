#include "AboutDialog.h"

#include "BundleResources.h"

#include <BinaryData.h>

namespace
{
const juce::Colour background { 0xffffffff };

constexpr int logoLeft = 24;
constexpr int rowHeight = 24;

void setUpLabel (juce::Component& box, juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    box.addAndMakeVisible (label);
}
} // namespace

AboutDialog::AboutDialog (const juce::AudioProcessor& processor, const juce::File& pluginFile, juce::Time now)
    : webLink (webAddress, juce::URL (webAddress))
{
    setAlwaysOnTop (true);

    setUpLabel (*this, titleLabel, titleText (processor.wrapperType));
    setUpLabel (*this, noticeLabel, noticeText (now.getYear()));

    webLink.setFont (juce::Font (15.0f, juce::Font::plain), false, juce::Justification::centred);
    addAndMakeVisible (webLink);

    acknowledgementsButton.setButtonText ("Acknowledgements");
    acknowledgementsButton.setTooltip ("Show acknowledgements");
    acknowledgementsButton.addListener (this);
    addChildComponent (acknowledgementsButton);

    // Outside a bundle (a test, or a copy of the bare library) there is no page to offer.
    const auto resources = BundleResources::folderFor (pluginFile);
    if (resources != juce::File())
        acknowledgementsPath = resources.getChildFile ("Acknowledgements.html").getFullPathName();
    acknowledgementsButton.setVisible (acknowledgementsPath.isNotEmpty() && juce::File (acknowledgementsPath).existsAsFile());

    logoImage = juce::ImageCache::getFromMemory (BinaryData::AboutLogo_png, BinaryData::AboutLogo_pngSize);

    setSize (initialWidth, initialHeight);
}

AboutDialog::~AboutDialog()
{
    acknowledgementsButton.removeListener (this);
}

juce::String AboutDialog::titleText (juce::AudioProcessor::WrapperType wrapperType)
{
    return juce::String ("Brevane Corvelle") + " " + "1.2" + " "
         + juce::AudioProcessor::getWrapperTypeDescription (wrapperType) + " Intel" + " 64bit";
}

juce::String AboutDialog::noticeText (int year)
{
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + juce::String (year) + " Brevane Audio Engineering";
}

// Clicks on the texts, the link and the button go to those children, not here.
void AboutDialog::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutDialog::paint (juce::Graphics& g)
{
    g.fillAll (background);
    g.drawImageAt (logoImage, logoLeft, (getHeight() - logoImage.getHeight()) / 2);
}

// The texts fill the right half; the button sits centred under the logo. Rows never get a
// negative width, however small the box.
void AboutDialog::resized()
{
    const auto half = getWidth() / 2;
    const auto rowWidth = juce::jmax (0, half - 24);

    titleLabel.setBounds (half + 12, 88, rowWidth, rowHeight);
    noticeLabel.setBounds (half + 12, 120, rowWidth, rowHeight);
    webLink.setBounds (half + 12, 152, rowWidth, rowHeight);
    acknowledgementsButton.setBounds (logoImage.getWidth() / 2 - 51, 232, 150, rowHeight);
}

// The page is looked for again at the click: if it has gone since, nothing happens.
void AboutDialog::buttonClicked (juce::Button* button)
{
    if (button != &acknowledgementsButton || acknowledgementsPath.isEmpty())
        return;

    const juce::File page (acknowledgementsPath);
    if (page.existsAsFile())
        DocumentOpener::open (page);
}
