#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one look-and-feel of the process: a flat palette and the four embedded "Source Sans Pro"
// faces. Made on first use by getInstance and deleted only by JUCE when its GUI support shuts
// down, so a later getInstance makes a fresh one.
class BrevaneLookAndFeel : public juce::LookAndFeel_V2,
                           public juce::DeletedAtShutdown
{
public:
    // Family name stored in the embedded fonts; fonts that name it draw with the embedded faces.
    static constexpr const char* fontFamily = "Source Sans Pro";

    ~BrevaneLookAndFeel() override;

    // Fonts named fontFamily go to the embedded face of their style; every other font to JUCE.
    // Message thread (JUCE's font machinery).
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // Fonts the controls are given. Message thread.
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    // getInstance: any thread; concurrent first calls make exactly one object.
    JUCE_DECLARE_SINGLETON (BrevaneLookAndFeel, false)

private:
    BrevaneLookAndFeel();

    void setColourTable();
    void createTypefaces();

    juce::Typeface::Ptr regularTypeface;
    juce::Typeface::Ptr italicTypeface;
    juce::Typeface::Ptr boldTypeface;
    juce::Typeface::Ptr boldItalicTypeface;

    JUCE_DECLARE_NON_COPYABLE (BrevaneLookAndFeel)
};
