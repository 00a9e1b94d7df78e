#pragma once

#include "DocumentOpener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The About box: the maker's logo, the plug-in's name, version and format, the ownership notice,
// a link to the maker's site and, when the bundle has one, a button that opens the
// acknowledgements page. It sits in front of the editor's other children, hidden until the
// settings menu shows it; a click on its own surface asks the editor (by a change message) to
// hide it. Message thread only.
class AboutDialog : public juce::Component,
                    public juce::ChangeBroadcaster,
                    public juce::Button::Listener
{
public:
    static constexpr int initialWidth = 640;
    static constexpr int initialHeight = 282;

    // The texts, the year and whether the bundle has the acknowledgements page are fixed here.
    // pluginFile and now are this plug-in's binary and the clock unless a test gives others.
    explicit AboutDialog (const juce::AudioProcessor&,
                          const juce::File& pluginFile = juce::File::getSpecialLocation (juce::File::currentApplicationFile),
                          juce::Time now = juce::Time::getCurrentTime());
    ~AboutDialog() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // "Brevane Corvelle 1.2 VST3 Intel 64bit" in the VST 3 plug-in.
    static juce::String titleText (juce::AudioProcessor::WrapperType);
    static juce::String noticeText (int year);

    static constexpr const char* webAddress = "https://brevane.example";

    // JUCE's link, drawn and labelled as JUCE draws it, whose click goes through the document
    // opener instead of JUCE's launcher (a shell that nobody waits for).
    class WebLink : public juce::HyperlinkButton
    {
    public:
        using juce::HyperlinkButton::HyperlinkButton;
        void clicked() override { DocumentOpener::open (getURL()); }
    };

private:
    juce::Label titleLabel;
    juce::Label noticeLabel;
    WebLink webLink;
    juce::TextButton acknowledgementsButton;
    juce::String acknowledgementsPath;
    juce::Image logoImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};
