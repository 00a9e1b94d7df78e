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

    // Toggle buttons of this name are drawn as plain selector circles, red when on, without a tick.
    static constexpr const char* selectorButtonName = "new toggle button";

    // A plain font of the embedded family at the given height.
    static juce::Font embeddedFont (float height);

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

    // Flat drawing of the controls: rounded rectangles, plain circles and pentagon pointers.
    // Message thread (JUCE calls them while components paint); no state is kept between calls.
    bool areScrollbarButtonsVisible() override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    juce::ImageEffectFilter* getScrollbarEffect() override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height,
                          double progress, const juce::String& textToShow) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;

    // A filled circle of bounds (x, y, diameter, diameter); nothing when outlineThickness is not
    // below the diameter, which is how too small or disabled circles disappear.
    static void drawFlatSphere (juce::Graphics&, juce::Colour, float x, float y, float diameter,
                                float outlineThickness);

    // A filled pentagon in the square (x, y, pointerSize, pointerSize), its tip pointing right (1),
    // down (2), left (3) or up (4); nothing when outlineThickness is not below pointerSize.
    static void drawFlatPointer (juce::Graphics&, juce::Colour, float x, float y, int direction,
                                 float outlineThickness);

    // Diameter of a slider's thumb circle and edge of its pointers, whatever the slider's size.
    static constexpr float pointerSize = 9.8f;

    // A slider's text box: a plain label that lets wheel movements over it go nowhere, so the
    // wheel never changes a value through the box.
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp();
        ~SliderLabelComp() override;

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE (SliderLabelComp)
    };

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
