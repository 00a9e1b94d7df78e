/*
 * Checks BrevaneLookAndFeel's drawing methods by calling each one on a Graphics bound to an image
 * and reading back pixels, drawn spans, alphas and fonts. The fixture binds lf to the shared
 * instance and hands it to ScopedDefaultLookAndFeel for the life of each test. Real JUCE
 * components are built only for the state a drawing reads from them: enabled flags, names, bounds,
 * toggle states and colours. The last test paints a whole panel, writes snapshots with
 * writeSnapshot, then repaints every control at tiny sizes.
 */
#include "BrevaneLookAndFeel.h"
#include "ControlEvents.h"
#include "LookAndFeelScope.h"
#include "Pixels.h"

#include <gtest/gtest.h>

#include <functional>

// Each drawing operation renders into a small transparent image; its distinctive pixels are
// checked against the palette's colours and the sizes the drawing fixes.

namespace
{
using juce::Colour, juce::Image, juce::Graphics;

// The accent colour fills are checked against; the other expected shades come from
// withMultipliedSaturation and withMultipliedAlpha on it.
const Colour blue { 0xff0d6efd };
// Expected for selectors that are on, and set as an outline and text-box colour so those pixels
// stand apart from grey text.
const Colour red { 0xffff0000 };

class LookAndFeelDrawing : public ::testing::Test
{
protected:
    BrevaneLookAndFeel& lf = *BrevaneLookAndFeel::getInstance();
    // Declared after lf because members initialise in declaration order, so lf is bound before it
    // is passed here.
    ScopedDefaultLookAndFeel installed { lf };
};
} // namespace

TEST_F (LookAndFeelDrawing, TextButtonsAreFlatRoundedRectanglesDimmedWhenDisabled)
{
    juce::TextButton button ("Set A");
    button.setBounds (0, 0, 60, 24);

    // "highlighted and down" expects the down colour, so a press outweighs hover; disabled keeps
    // the hue at half alpha.
    const struct { const char* state; bool highlighted, down, enabled; Colour centre; } cases[] =
    {
        { "at rest",                 false, false, true,  blue },
        { "highlighted",             true,  false, true,  blue.withMultipliedSaturation (1.3f) },
        { "down",                    false, true,  true,  blue.withMultipliedSaturation (0.9f) },
        { "highlighted and down",    true,  true,  true,  blue.withMultipliedSaturation (0.9f) },
        { "disabled",                false, false, false, blue.withMultipliedAlpha (0.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        button.setEnabled (c.enabled);
        const auto image = render (60, 24, [&] (Graphics& g)
        {
            lf.drawButtonBackground (g, button, blue, c.highlighted, c.down);
        });
        EXPECT_TRUE (sameColour (c.centre, image.getPixelAt (30, 12)));
        // Row 0 is the top edge; the centre's colour there shows no border is drawn over the fill.
        EXPECT_TRUE (sameColour (c.centre, image.getPixelAt (30, 0))) << "flat: no bevel or outline";
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 100) << "rounded corner";
    }

    // The text, in the text colour, at half alpha when disabled.
    for (bool enabled : { true, false })
    {
        button.setEnabled (enabled);
        const auto image = render (60, 24, [&] (Graphics& g) { lf.drawButtonText (g, button, false, false); });
        // 128 is 255 × 0.5; the tolerance of 3 absorbs antialiasing around the glyphs.
        EXPECT_NEAR (enabled ? 255 : 128, highestAlpha (image), 3) << enabled;
    }
}

TEST_F (LookAndFeelDrawing, SelectorButtonsAreRedWhenOnAndDrawNoTick)
{
    juce::ToggleButton selector (BrevaneLookAndFeel::selectorButtonName);
    selector.setBounds (0, 0, 40, 40);

    // Hover alone changes nothing (off highlighted equals off at rest, saturation 0.9); pressed
    // with the mouse over gives 1.3; pressed after the mouse moved off gives the plain colour.
    const struct { const char* state; bool ticked, highlighted, down; Colour colour; } cases[] =
    {
        { "on, at rest",                 true,  false, false, red.withMultipliedSaturation (0.9f) },
        { "off, at rest",                false, false, false, blue.withMultipliedSaturation (0.9f) },
        { "off, highlighted",            false, true,  false, blue.withMultipliedSaturation (0.9f) },
        { "off, pressed with mouse over", false, true, true,  blue.withMultipliedSaturation (1.3f) },
        { "off, pressed, mouse moved off", false, false, true, blue },
        { "on, pressed, mouse moved off", true,  false, true,  red },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        const auto image = render (40, 40, [&] (Graphics& g)
        {
            lf.drawTickBox (g, selector, 0.0f, 0.0f, 40.0f, 40.0f, c.ticked, true, c.highlighted, c.down);
        });
        // A circle of diameter 28 (0.7 x 40) at (0, 6), filled in one colour: no tick inside it.
        for (auto [x, y] : { std::pair { 14, 20 }, { 9, 20 }, { 14, 12 }, { 20, 24 } })
            EXPECT_TRUE (sameColour (c.colour, image.getPixelAt (x, y))) << x << "," << y;
        // Row 20 spans x 0 to 27, the 28 pixels of 0.7 × 40, so the circle starts at the left
        // edge.
        EXPECT_EQ (juce::Range<int> (0, 27), drawnSpan (image, 20, true));
        // Column 14 spans y 6 to 33: (40 − 28) / 2 = 6 puts the circle midway down.
        EXPECT_EQ (juce::Range<int> (6, 33), drawnSpan (image, 14, false));
    }
}

TEST_F (LookAndFeelDrawing, TickBoxesOfOtherNamesDrawAWhiteTickOnAShadowLightGreyWhenDisabled)
{
    juce::ToggleButton box ("analyzer");
    // The two bounds hold the brightest opaque grey pixel: the white inner stroke when enabled,
    // the light grey that replaces it when disabled.
    const struct { bool enabled; int brightestLow, brightestHigh; } cases[] =
    {
        { true,  0xe8, 0xff },   // white inner stroke
        { false, 0xd0, 0xd3 },   // light grey ffd3d3d3 over the ffd0d0d0 stroke
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enabled ? "enabled" : "disabled");
        const auto image = render (45, 45, [&] (Graphics& g)
        {
            lf.drawTickBox (g, box, 0.0f, 0.0f, 45.0f, 45.0f, true, c.enabled, false, false);
        });

        // The tick's strokes are the only grey pixels; the circle is blue. Where the tick leaves
        // the circle only the wide stroke covers the transparent background.
        int brightest = 0, shadowPixels = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 45; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Skips transparent pixels and any with unequal channels, which leaves only the
                // grey tick strokes.
                if (p.getAlpha() == 0 || p.getRed() != p.getGreen() || p.getGreen() != p.getBlue())
                    continue;
                // Opaque greys belong to the inner stroke; partly transparent greys within 2 of
                // 0xd0 are the wide stroke's edges outside the circle.
                if (p.getAlpha() == 255)
                    brightest = juce::jmax (brightest, (int) p.getRed());
                else
                    shadowPixels += std::abs (p.getRed() - 0xd0) <= 2 ? 1 : 0;
            }
        EXPECT_GE (brightest, c.brightestLow);
        EXPECT_LE (brightest, c.brightestHigh);
        // More than 10 such pixels shows the wide stroke is drawn in both states.
        EXPECT_GT (shadowPixels, 10);

        // (8, 30) lies inside the circle and clear of the tick, so it shows the circle's own fill.
        const auto circleCentre = image.getPixelAt (8, 30);
        EXPECT_TRUE (sameColour (c.enabled ? blue : blue.withMultipliedAlpha (0.5f), circleCentre));
    }

    // A disabled box whose circle would be 0.3 pixels or less is not drawn at all.
    const auto tiny = render (4, 4, [&] (Graphics& g) { lf.drawTickBox (g, box, 1.0f, 1.0f, 0.42f, 0.42f, false, false, false, false); });
    // A highest alpha of 0 means not one pixel was touched, not even by antialiasing.
    EXPECT_EQ (0, highestAlpha (tiny));
}

TEST_F (LookAndFeelDrawing, SliderThumbIsAFixedCircleAndRangeEndsArePointers)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 100, 4);

    // A slider only 4 pixels high still gets a 9.8-pixel circle centred on its middle line (y 10).
    const auto thumb = render (100, 20, [&] (Graphics& g)
    {
        // A y of 8 and height of 4 put the middle line at 8 + 4 / 2 = 10.
        lf.drawLinearSliderThumb (g, 0, 8, 100, 4, 50.0f, 0.0f, 100.0f, juce::Slider::LinearHorizontal, slider);
    });
    // Row 10 spans x 45 to 54, ten pixels around x 50 for the 9.8 diameter.
    EXPECT_EQ (juce::Range<int> (45, 54), drawnSpan (thumb, 10, true));
    // Column 50 spans y 5 to 14 around y 10, so the circle is not cut to the 4-pixel slider.
    EXPECT_EQ (juce::Range<int> (5, 14), drawnSpan (thumb, 50, false));
    EXPECT_TRUE (sameColour (blue, thumb.getPixelAt (50, 10)));

    slider.setEnabled (false);
    const auto disabled = render (100, 20, [&] (Graphics& g)
    {
        lf.drawLinearSliderThumb (g, 0, 8, 100, 4, 50.0f, 0.0f, 100.0f, juce::Slider::LinearHorizontal, slider);
    });
    EXPECT_TRUE (sameColour (blue.withMultipliedAlpha (0.5f), disabled.getPixelAt (50, 10)));
    // Re-enabled so the three-value drawing below is not dimmed.
    slider.setEnabled (true);

    // A three-value slider at the top edge clamps its minimum pointer to y 0; the pointer is a
    // 9.8 square with its tip down, the circle sits on the middle line.
    const auto threeValue = render (100, 20, [&] (Graphics& g)
    {
        // With y 0 and height 10 the middle line is y 5; the minimum pointer sits at x 20, the
        // maximum at x 80.
        lf.drawLinearSliderThumb (g, 0, 0, 100, 10, 50.0f, 20.0f, 80.0f, juce::Slider::ThreeValueHorizontal, slider);
    });
    EXPECT_EQ (0, drawnSpan (threeValue, 20, false).getStart()) << "minimum pointer clamped to the top";
    // Both pointers are probed a few pixels left of their centre lines, near the top and the
    // bottom, to tell the square end from the tip.
    EXPECT_TRUE (isDrawn (threeValue, 17, 1)) << "square top of the downward pointer";
    EXPECT_FALSE (isDrawn (threeValue, 16, 9)) << "pointed bottom";
    EXPECT_TRUE (isDrawn (threeValue, 76, 9)) << "square bottom of the upward maximum pointer";
    EXPECT_FALSE (isDrawn (threeValue, 76, 1)) << "pointed top";
    // Column 50 spans y 0 to 9, the 9.8 circle around y 5.
    EXPECT_EQ (juce::Range<int> (0, 9), drawnSpan (threeValue, 50, false)) << "circle on the middle line";
}

TEST_F (LookAndFeelDrawing, ProgressBarFillsTheTruncatedWidthAndNothingWhenIndeterminate)
{
    double progress = 0.5;
    juce::ProgressBar bar (progress);
    // The track colour that shows wherever there is no fill.
    const Colour background { 0xffd0d0d0 };

    // 101 × 0.5 = 50.5; x 49 filled and x 50 background means the fill stops at 50 whole pixels.
    const auto half = render (101, 10, [&] (Graphics& g) { lf.drawProgressBar (g, bar, 101, 10, 0.5, {}); });
    EXPECT_TRUE (sameColour (blue, half.getPixelAt (49, 5)));
    EXPECT_TRUE (sameColour (background, half.getPixelAt (50, 5)));
    EXPECT_TRUE (sameColour (background, half.getPixelAt (100, 5)));

    // A negative progress is the indeterminate case; both ends are expected to show only the
    // track.
    const auto indeterminate = render (101, 10, [&] (Graphics& g) { lf.drawProgressBar (g, bar, 101, 10, -1.0, {}); });
    EXPECT_TRUE (sameColour (background, indeterminate.getPixelAt (0, 5)));
    EXPECT_TRUE (sameColour (background, indeterminate.getPixelAt (60, 5)));
}

TEST_F (LookAndFeelDrawing, FontsTheDrawingsLeaveSet)
{
    // Each drawing leaves its font in the graphics context.
    const auto fontAfter = [&] (const std::function<void (Graphics&)>& draw)
    {
        Image image (Image::ARGB, 100, 40, true);
        Graphics g (image);
        draw (g);
        return g.getCurrentFont();
    };

    // Both labels set an 11-point font and differ only in name, yet the expected heights are 18
    // and 14.4 (0.8 × 18), so the drawing picks the height.
    juce::Label label ("new label", "1");
    label.setFont (juce::Font (11.0f));
    label.setBounds (0, 0, 60, 24);
    juce::Label small ("small", "1");
    small.setFont (juce::Font (11.0f));
    small.setBounds (0, 0, 60, 24);
    juce::ToggleButton toggle ("Show");
    toggle.setBounds (0, 0, 100, 20);
    juce::TextButton textButton ("Bypass");
    // Height 17 matters: the text button case expects a font height of 11 for it.
    textButton.setBounds (0, 0, 60, 17);

    const juce::String family (BrevaneLookAndFeel::fontFamily);
    const struct { const char* what; juce::Font font; float height; } cases[] =
    {
        { "label",          fontAfter ([&] (Graphics& g) { lf.drawLabel (g, label); }),             18.0f },
        { "label \"small\"", fontAfter ([&] (Graphics& g) { lf.drawLabel (g, small); }),             14.4f },
        { "toggle button",  fontAfter ([&] (Graphics& g) { lf.drawToggleButton (g, toggle, false, false); }), 18.0f },
        { "text button 17", fontAfter ([&] (Graphics& g) { lf.drawButtonText (g, textButton, false, false); }), 11.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every drawing is expected to leave the same family, fontFamily.
        EXPECT_EQ (family, c.font.getTypefaceName());
        EXPECT_NEAR (c.height, c.font.getHeight(), 1.0e-4f);
    }
}

TEST_F (LookAndFeelDrawing, LabelsDrawTextInTheirColourAndOnlyTheirOutlineWhileEdited)
{
    juce::Label label ("new label", "Output");
    label.setBounds (0, 0, 80, 24);
    label.setColour (juce::Label::outlineColourId, red);

    const auto shown = render (80, 24, [&] (Graphics& g) { lf.drawLabel (g, label); });
    EXPECT_TRUE (sameColour (red, shown.getPixelAt (40, 0)));
    bool textDrawn = false;
    // The text only has to reach row 12 somewhere; a tolerance of 40 lets antialiased glyph edges
    // match.
    for (int x = 1; x < 79; ++x)
        textDrawn = textDrawn || sameColour (Colour (0xff545454), shown.getPixelAt (x, 12), 40);
    EXPECT_TRUE (textDrawn);

    label.setEditable (true);
    // showEditor puts a TextEditor over the label to show the text, so row 12 inside the outline
    // is expected to be transparent.
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    const auto edited = render (80, 24, [&] (Graphics& g) { lf.drawLabel (g, label); });
    EXPECT_TRUE (sameColour (red, edited.getPixelAt (40, 0)));
    // x 0 on row 12 is the left side of the outline.
    EXPECT_TRUE (sameColour (red, edited.getPixelAt (0, 12)));
    for (int x = 1; x < 79; ++x)
        EXPECT_EQ (0, edited.getPixelAt (x, 12).getAlpha()) << x;
    // Discards the edit and removes the editor before the label is destroyed.
    label.hideEditor (true);
}

TEST_F (LookAndFeelDrawing, ScrollBarThumbIsAnInsetPill)
{
    juce::ScrollBar scrollbar (true);
    const Colour thumbColour { 0xffe9ebee };

    // A 15-pixel bar insets the thumb 2 pixels per side and a 16-pixel bar 3, so width 15 spans x
    // 2 to 12.
    const struct { int width; int inset; } cases[] = { { 15, 2 }, { 16, 3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const auto image = render (c.width, 100, [&] (Graphics& g)
        {
            // The thumb starts at 20 and is 40 long, so row 40 is inside it and row 10 above it.
            lf.drawScrollbar (g, scrollbar, 0, 0, c.width, 100, true, 20, 40, true, true);
        });
        EXPECT_EQ (juce::Range<int> (c.inset, c.width - c.inset - 1), drawnSpan (image, 40, true));
        EXPECT_TRUE (sameColour (thumbColour, image.getPixelAt (c.width / 2, 40)));
        EXPECT_EQ (0, image.getPixelAt (c.width / 2, 10).getAlpha()) << "no track";
    }
}

TEST_F (LookAndFeelDrawing, DisabledComboBoxKeepsItsArrowsOverAHalfAlphaButton)
{
    juce::ComboBox box;
    box.setBounds (0, 0, 100, 20);
    box.setEnabled (false);

    // The button area is x 80, width 20, at the right end of the box.
    const auto image = render (100, 20, [&] (Graphics& g) { lf.drawComboBox (g, 100, 20, false, 80, 0, 20, 20, box); });
    EXPECT_TRUE (sameColour (blue.withMultipliedAlpha (0.5f), image.getPixelAt (83, 10)));
    const auto arrowPixel = image.getPixelAt (90, 7);
    EXPECT_GT (arrowPixel.getAlpha(), 128) << "0.3 white over the half-alpha button";
    // Red above 0x60 shows white mixed in, since the blue's red channel is only 0x0d.
    EXPECT_GT (arrowPixel.getRed(), 0x60);
}

TEST_F (LookAndFeelDrawing, SliderTextBoxTakesTheSlidersColoursAndIgnoresTheWheel)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setColour (juce::Slider::textBoxTextColourId, red);
    slider.setBounds (0, 0, 200, 20);
    // Rebuilds the text box through the installed look and feel, so the child becomes its
    // SliderLabelComp.
    slider.lookAndFeelChanged();

    juce::Label* textBox = nullptr;
    // Keeps the last child of that type; if none is found the pointer stays null and the assertion
    // ends the test.
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<BrevaneLookAndFeel::SliderLabelComp*> (child))
            textBox = box;
    ASSERT_NE (nullptr, textBox);
    // The editor's text colour follows the slider's textBoxTextColourId, while the label's own
    // text colour stays 0xff545454.
    EXPECT_EQ (red, textBox->findColour (juce::TextEditor::textColourId));
    EXPECT_EQ (juce::Colour (0xff545454), textBox->findColour (juce::Label::textColourId));
    EXPECT_EQ (juce::Justification (juce::Justification::centred), textBox->getJustificationType());

    slider.setValue (0.5);
    // An upward wheel move of 1 over the box must leave the value at 0.5.
    textBox->mouseWheelMove (mouseEventAt (*textBox), wheelDetails (0.0f, 1.0f));
    EXPECT_EQ (0.5, slider.getValue());
}

// A panel of the controls the plug-in uses, written as a snapshot for people to look at; the
// same controls squeezed to a few pixels or none still paint.
TEST_F (LookAndFeelDrawing, ControlsPaintAtTheirSizeAndWhenSqueezed)
{
    juce::Component panel;
    panel.setSize (420, 200);

    juce::TextButton bypass ("Bypass"), setA ("Set A"), disabledButton ("Settings");
    // Lets Set A hold the toggled state set below, so the panel shows an on text button.
    setA.setClickingTogglesState (true);
    setA.setToggleState (true, juce::dontSendNotification);
    disabledButton.setEnabled (false);
    // Both carry selectorButtonName, so they draw as selector circles; only selectorOn is on.
    juce::ToggleButton selectorOn (BrevaneLookAndFeel::selectorButtonName), selectorOff (BrevaneLookAndFeel::selectorButtonName);
    selectorOn.setToggleState (true, juce::dontSendNotification);
    juce::ToggleButton tickOn ("Analyzer"), tickOff ("Tooltips");
    tickOn.setButtonText ("Analyzer");
    tickOff.setButtonText ("Tooltips");
    tickOn.setToggleState (true, juce::dontSendNotification);
    juce::Label bandLabel ("new label", "3"), smallLabel ("small", "Output");
    bandLabel.setFont (juce::Font (11.0f));
    smallLabel.setFont (juce::Font (11.0f));
    juce::Slider gain (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    gain.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 16);
    gain.setRange (0.0, 1.0);
    gain.setValue (0.3);
    juce::Slider output (juce::Slider::LinearVertical, juce::Slider::TextBoxAbove);
    output.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 80, 16);
    output.setRange (0.0, 1.0);
    output.setValue (0.6);
    double progress = 0.4;
    juce::ProgressBar bar (progress);
    juce::ScrollBar scrollbar (true);
    scrollbar.setRangeLimits (0.0, 100.0);
    scrollbar.setCurrentRange (20.0, 30.0);
    juce::ComboBox box;
    box.addItem ("Stereo", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    const std::pair<juce::Component*, juce::Rectangle<int>> layout[] =
    {
        { &bypass, { 10, 10, 60, 24 } }, { &setA, { 80, 10, 60, 24 } }, { &disabledButton, { 150, 10, 70, 24 } },
        { &selectorOn, { 10, 50, 20, 20 } }, { &selectorOff, { 40, 50, 20, 20 } },
        { &tickOn, { 80, 46, 110, 24 } }, { &tickOff, { 200, 46, 110, 24 } },
        { &bandLabel, { 10, 80, 30, 20 } }, { &smallLabel, { 50, 80, 80, 20 } },
        { &gain, { 10, 110, 250, 20 } }, { &output, { 330, 10, 80, 180 } },
        { &bar, { 10, 140, 200, 16 } }, { &scrollbar, { 300, 10, 14, 180 } }, { &box, { 10, 166, 120, 22 } },
    };
    // Each control becomes a visible child, so paintEntireComponent on the panel paints it at
    // these bounds.
    for (auto [component, bounds] : layout)
    {
        panel.addAndMakeVisible (component);
        component->setBounds (bounds);
    }

    const auto image = render (panel.getWidth(), panel.getHeight(), [&] (Graphics& g)
    {
        // The background goes down first, so translucent parts of the controls are seen over it.
        g.fillAll (juce::Colour (0xfff8f9fa)); // the editor's background
        panel.paintEntireComponent (g, false);
    });
    writeSnapshot (image, "controls");
    // (12, 22) lies inside bypass at (10, 10, 60, 24).
    EXPECT_TRUE (sameColour (blue, image.getPixelAt (12, 22))) << "button";
    // getPositionOfValue is relative to the slider, so its x of 10 is added; y 120 is the middle
    // row of its 110 to 130 bounds.
    EXPECT_TRUE (sameColour (blue, image.getPixelAt (juce::roundToInt (gain.getPositionOfValue (0.3)) + 10, 120))) << "thumb";
    // (21, 60) lies in selectorOn's circle, expected in the on colour at rest.
    EXPECT_TRUE (sameColour (red.withMultipliedSaturation (0.9f), image.getPixelAt (21, 60)));

    const juce::String tip ("Set the gain of the selected band");
    // Only the size of the result is used, to size the image the tooltip is drawn into.
    const auto tipBounds = lf.getTooltipBounds (tip, {}, { 0, 0, 800, 600 });
    const auto tooltip = render (tipBounds.getWidth(), tipBounds.getHeight(), [&] (Graphics& g)
    {
        lf.drawTooltip (g, tip, tipBounds.getWidth(), tipBounds.getHeight());
    });
    writeSnapshot (tooltip, "tooltip");
    // Pixel (1, 1) is where an outline would fall; it has the background colour instead.
    EXPECT_EQ (lf.findColour (juce::TooltipWindow::backgroundColourId), tooltip.getPixelAt (1, 1)) << "no outline";

    // No pixel is checked here: the loop passes as long as painting each control at 0, 1 and 4
    // pixels returns. Resizing changes the panel's controls in place, so this runs last.
    for (int size : { 0, 1, 4 })
        for (const auto& entry : layout)
        {
            auto* component = entry.first;
            component->setSize (size, size);
            render (8, 8, [&] (Graphics& g) { component->paintEntireComponent (g, false); });
        }
}
