/*
 * Holds the flat drawing overrides and the shared helpers they rely on. Disabled controls mostly
 * halve their colour's alpha through halfAlphaUnless. Rounded fills go through fillRounded, which
 * skips empty areas. drawLinearSlider paints the track and then the thumb, and the thumb draws
 * circles and pentagon pointers with drawFlatSphere and drawFlatPointer. drawToggleButton lays out
 * a tick box drawn by drawTickBox, which also uses drawFlatSphere. createSliderTextBox builds a
 * SliderLabelComp and copies the slider's colours onto it once, at creation.
 */
#include "BrevaneLookAndFeel.h"

#include <BinaryData.h>

// The flat drawing of the controls. Every operation runs on the message thread while JUCE paints
// a component; colours come from the component (which falls back to the palette) or, where a
// drawing fixes its own, from the constants below.

namespace
{
using juce::Colour, juce::Graphics, juce::Justification, juce::Rectangle, juce::Slider;

const Colour selectorOnColour     { 0xffff0000 }; // a selector circle that is on
const Colour tickShadowColour     { 0xffd0d0d0 }; // wide stroke under a tick
const Colour tickColour           { 0xffffffff };
const Colour disabledTickColour   { 0xffd3d3d3 };
const Colour progressTextColour   { 0xffffffff };
const Colour menuBarColour        { 0xff5d5d5d }; // the bar, and an item that is open or pointed at
const Colour menuBarTextColour    { 0xffffffff };
const Colour tableHeaderColour    { 0xffffffff };
const Colour tableHeaderRuleColour { 0xffeff1f3 };

// Corner radius for buttons, text editor backgrounds, combo boxes, editable labels and the first
// two slider helpers.
constexpr float cornerSize = 4.0f;
// 4.9: centres a thumb circle on its position and is the pivot for turning pointers.
constexpr float halfPointer = BrevaneLookAndFeel::pointerSize / 2.0f;

// Rounded rectangles with no area draw nothing (a path of negative size would draw a shape).
void fillRounded (Graphics& g, Rectangle<float> area, float corner)
{
    // isEmpty is true for zero or negative width or height, so shrunken areas (for example a combo
    // box narrower than its button) draw nothing.
    if (! area.isEmpty())
        g.fillRoundedRectangle (area, corner);
}

Colour withSaturationIf (Colour colour, bool condition, float factor)
{
    return condition ? colour.withMultipliedSaturation (factor) : colour;
}

Colour halfAlphaUnless (Colour colour, bool enabled)
{
    return enabled ? colour : colour.withMultipliedAlpha (0.5f);
}

juce::Image alertIcon (juce::MessageBoxIconType type)
{
    // NoIcon yields an invalid image, so drawAlertBox neither draws an icon nor trims the text
    // area. WarningIcon and any other type get the warning image.
    switch (type)
    {
        case juce::MessageBoxIconType::NoIcon:
            return {};
        case juce::MessageBoxIconType::InfoIcon:
            return juce::ImageCache::getFromMemory (BinaryData::AlertInfoIcon_png, BinaryData::AlertInfoIcon_pngSize);
        case juce::MessageBoxIconType::QuestionIcon:
            return juce::ImageCache::getFromMemory (BinaryData::AlertQuestionIcon_png, BinaryData::AlertQuestionIcon_pngSize);
        case juce::MessageBoxIconType::WarningIcon:
        default:
            return juce::ImageCache::getFromMemory (BinaryData::AlertWarningIcon_png, BinaryData::AlertWarningIcon_pngSize);
    }
}

bool isHorizontalStyle (Slider::SliderStyle style)
{
    // Linear and bar styles laid out along x; all other styles are treated as vertical by the
    // track code.
    return style == Slider::LinearHorizontal || style == Slider::LinearBar
        || style == Slider::TwoValueHorizontal || style == Slider::ThreeValueHorizontal;
}
} // namespace

//==============================================================================
void BrevaneLookAndFeel::drawFlatSphere (Graphics& g, Colour colour, float x, float y, float diameter,
                                         float outlineThickness)
{
    // Callers pass thresholds from 0.3 to 1.1, so a full 9.8 thumb always draws, while a tick-box
    // circle only a pixel or so wide can vanish.
    if (outlineThickness >= diameter)
        return;

    g.setColour (colour);
    g.fillEllipse (x, y, diameter, diameter);
}

void BrevaneLookAndFeel::drawFlatPointer (Graphics& g, Colour colour, float x, float y, int direction,
                                          float outlineThickness)
{
    if (outlineThickness >= pointerSize)
        return;

    juce::Path pointer;
    // Builds the unrotated pentagon: tip at the top centre, sides down to 60% of the height, then
    // a flat base. Before rotation the tip points up.
    pointer.startNewSubPath (x + halfPointer, y);
    pointer.lineTo (x + pointerSize, y + pointerSize * 0.6f);
    pointer.lineTo (x + pointerSize, y + pointerSize);
    pointer.lineTo (x, y + pointerSize);
    pointer.lineTo (x, y + pointerSize * 0.6f);
    pointer.closeSubPath();

    // Rotation is clockwise on screen in quarter turns about the square's centre. Direction 1
    // turns the upward tip right, 2 down, 3 left, and 4 a full turn back to up.
    const auto quarterTurns = juce::MathConstants<float>::halfPi * (float) direction;
    pointer.applyTransform (juce::AffineTransform::rotation (quarterTurns, x + halfPointer, y + halfPointer));

    g.setColour (colour);
    g.fillPath (pointer);
}

//==============================================================================
void BrevaneLookAndFeel::drawButtonBackground (Graphics& g, juce::Button& button, const Colour& backgroundColour,
                                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto colour = backgroundColour;
    // Saturation is multiplied by 1.3 while hovered and by 0.9 while down; down wins when both
    // apply.
    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        colour = colour.withMultipliedSaturation (shouldDrawButtonAsDown ? 0.9f : 1.3f);

    g.setColour (halfAlphaUnless (colour, button.isEnabled()));
    fillRounded (g, button.getLocalBounds().toFloat(), cornerSize);
}

void BrevaneLookAndFeel::drawButtonText (Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    const auto font = getTextButtonFont (button, h);
    g.setFont (font);
    g.setColour (halfAlphaUnless (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                            : juce::TextButton::textColourOffId),
                                  button.isEnabled()));

    // The top indent is at most 2. A 24-high button gets 2, and the text box then starts at 0 with
    // the full height. A 3-high button gets roundToInt(0.9) = 1.
    const auto yIndent = juce::jmin (2, juce::roundToInt (0.3 * h));
    const auto buttonCorner = juce::jmin (w, h) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // The side indent is the smaller of 60% of the font height and 2 plus half the corner (a
    // quarter when that side joins another button). For a 150 by 24 button: corner 12, font 18,
    // fontHeight 11, so the indent is min(11, 8) = 8, or 5 when connected.
    const auto leftIndent = juce::jmin (fontHeight, 2 + buttonCorner / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + buttonCorner / (button.isConnectedOnRight() ? 4 : 2));

    // The text may wrap to at most two lines, centred.
    g.drawFittedText (button.getButtonText(), leftIndent, yIndent - 2, w - leftIndent - rightIndent, h - yIndent + 2,
                      Justification::centred, 2);
}

void BrevaneLookAndFeel::drawToggleButton (Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // The palette makes focusedOutlineColourId transparent, so this rectangle only shows where a
    // component sets its own colour.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, w, h);
    }

    // For a 16-high button, the font size is min(12, 15) = 12 and the tick width is 13.2. The tick
    // box starts at y = (16 − 13.2) / 2 = 1.4.
    const auto fontSize = juce::jmin (0.75f * (float) h, 15.0f);
    const auto tickWidth = 1.1f * fontSize;
    drawTickBox (g, button, 4.0f, ((float) h - tickWidth) / 2.0f, tickWidth, tickWidth, button.getToggleState(),
                 button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (embeddedFont (18.0f));
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // With a tick width of 13.2, the text starts at 13 + 5 = 18. jmax keeps the width from going
    // negative on very narrow buttons.
    const auto textLeft = juce::roundToInt (tickWidth) + 5;
    g.drawFittedText (button.getButtonText(), textLeft, 0, juce::jmax (0, w - textLeft - 2), h,
                      Justification::centredLeft, 10);
}

void BrevaneLookAndFeel::drawTickBox (Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                      bool ticked, bool isEnabled,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The circle is 70% of the given width, centred vertically in the given height.
    const auto boxSize = 0.7f * w;
    const auto boxY = y + (h - boxSize) / 2.0f;
    // The threshold is 0.3 when disabled, 1.1 when hovered or down, and 0.5 otherwise.
    // drawFlatSphere skips circles whose diameter is not above it, so a 1.0-wide circle shows only
    // when neither hovered nor down.
    const auto threshold = ! isEnabled ? 0.3f : (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown) ? 1.1f : 0.5f;
    // By default this is TextButton::buttonColourId, which the palette copies from the menu
    // highlight blue.
    const auto buttonColour = halfAlphaUnless (component.findColour (juce::TextButton::buttonColourId), isEnabled);

    // Selector circles show red when on and never draw a tick.
    if (component.getName() == selectorButtonName)
    {
        auto colour = ticked ? selectorOnColour : buttonColour;
        // When not down, saturation drops to 0.9. When down, it rises to 1.3 only if also hovered,
        // and is otherwise unchanged.
        if (! shouldDrawButtonAsDown)
            colour = colour.withMultipliedSaturation (0.9f);
        else if (shouldDrawButtonAsHighlighted)
            colour = colour.withMultipliedSaturation (1.3f);

        drawFlatSphere (g, colour, x, boxY, boxSize, threshold);
        return;
    }

    // For ordinary tick boxes, saturation is multiplied by 1.3 when hovered and by 0.9 when down,
    // as on text buttons.
    const auto colour = withSaturationIf (buttonColour, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown,
                                          shouldDrawButtonAsDown ? 0.9f : 1.3f);
    drawFlatSphere (g, colour, x, boxY, boxSize, threshold);

    if (! ticked)
        return;

    // The tick is drawn in a 9 by 9 unit box that is scaled to w by h and moved to (x, y), not to
    // the smaller circle. With w = h = 13.2, its last point lands at (8.8, 0) from the corner.
    juce::Path tick;
    tick.startNewSubPath (1.5f, 3.0f);
    tick.lineTo (3.0f, 6.0f);
    tick.lineTo (6.0f, 0.0f);
    const auto placed = juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y);

    const auto stroke = [&] (Colour strokeColour, float width)
    {
        g.setColour (strokeColour);
        g.strokePath (tick, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), placed);
    };
    // The wide grey stroke goes first so the thin stroke lies on top of it.
    stroke (tickShadowColour, 3.0f);
    stroke (isEnabled ? tickColour : disabledTickColour, 1.0f);
}

//==============================================================================
void BrevaneLookAndFeel::drawAlertBox (Graphics& g, juce::AlertWindow& alert, const Rectangle<int>& textArea,
                                       juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    // The icon is drawn at (5, 5), and the text area loses the icon's width on the left so the two
    // don't overlap; with no icon nothing is trimmed.
    const auto icon = alertIcon (alert.getAlertType());
    const auto iconWidth = icon.isValid() ? icon.getWidth() : 0;
    if (icon.isValid())
        g.drawImageAt (icon, 5, 5);

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.withTrimmedLeft (iconWidth).toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight());
}

int BrevaneLookAndFeel::getAlertWindowButtonHeight()
{
    // Fixed height for alert buttons, whatever the window size.
    return 24;
}

//==============================================================================
void BrevaneLookAndFeel::drawProgressBar (Graphics& g, juce::ProgressBar& bar, int width, int height,
                                          double progress, const juce::String& textToShow)
{
    g.fillAll (bar.findColour (juce::ProgressBar::backgroundColourId));

    // Indeterminate (negative) progress shows the background only. Above 1 the fill is the
    // whole bar, and keeps the width's conversion to an integer defined.
    if (progress >= 0.0)
    {
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        // The fill is the bar's width times the clamped progress; for example, a 200-wide bar at
        // 0.37 fills 74 pixels.
        g.fillRect (0, 0, (int) (width * juce::jmin (progress, 1.0)), height);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (progressTextColour);
        // The progress text is white and 60% of the bar's height.
        g.setFont (g.getCurrentFont().withHeight (0.6f * (float) height));
        g.drawText (textToShow, 0, 0, width, height, Justification::centred, false);
    }
}

//==============================================================================
void BrevaneLookAndFeel::fillTextEditorBackground (Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    fillRounded (g, Rectangle<int> (width, height).toFloat(), cornerSize);
}

void BrevaneLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Disabled editors get no outline at all.
    if (! editor.isEnabled())
        return;

    // Table cells keep a thin outline even while typed into.
    const auto focused = editor.getName() != "tableeditor" && editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    // A focused editor gets 2 pixels in focusedOutlineColourId; others get 1 pixel in
    // outlineColourId. The palette makes both transparent.
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, focused ? 2 : 1);
}

//==============================================================================
void BrevaneLookAndFeel::drawPopupMenuBackground (Graphics& g, int, int)
{
    // The colour comes from the look-and-feel's palette, not from the menu component.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void BrevaneLookAndFeel::drawMenuBarBackground (Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (menuBarColour);
}

void BrevaneLookAndFeel::drawMenuBarItem (Graphics& g, int width, int height, int itemIndex, const juce::String& itemText,
                                          bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& menuBar)
{
    // Highlighting an item only on an enabled bar; it uses the same grey as drawMenuBarBackground.
    if (menuBar.isEnabled() && (isMouseOverItem || isMenuOpen))
        g.fillAll (menuBarColour);

    g.setColour (menuBarTextColour);
    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, Justification::centred, 1);
}

//==============================================================================
void BrevaneLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool isButtonDown,
                                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto enabled = box.isEnabled();

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    // The background covers the area left of the button, starting at x = 2, so its width is width
    // − buttonW − 2.
    fillRounded (g, Rectangle<int> (2, 0, width - buttonW - 2, height).toFloat(), cornerSize);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height);

    // The button is 0.9 saturation while pressed and half alpha when the box is disabled.
    g.setColour (halfAlphaUnless (withSaturationIf (box.findColour (juce::ComboBox::buttonColourId), isButtonDown, 0.9f), enabled));
    const Rectangle<int> button (buttonX, buttonY, buttonW, buttonH);
    fillRounded (g, button.toFloat(), cornerSize);

    // Maps fractions of the button's area to points inside it.
    const auto at = [&] (float fx, float fy) { return button.toFloat().getRelativePoint (fx, fy); };
    juce::Path arrows;
    // An upward triangle from 25% to 45% of the height and a downward one from 55% to 75%, leaving
    // a gap between 45% and 55%.
    arrows.addTriangle (at (0.5f, 0.25f), at (0.7f, 0.45f), at (0.3f, 0.45f));
    arrows.addTriangle (at (0.5f, 0.75f), at (0.7f, 0.55f), at (0.3f, 0.55f));
    // The arrows drop to 30% alpha when the box is disabled, which is lower than the button's 50%.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (enabled ? 1.0f : 0.3f));
    g.fillPath (arrows);
}

//==============================================================================
void BrevaneLookAndFeel::drawLabel (Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    // The text editor draws the text while editing; the label only frames it.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
        {
            g.setColour (label.findColour (juce::Label::outlineColourId));
            g.drawRect (bounds);
        }
        return;
    }

    auto font = getLabelFont (label);
    // A label named "small" shrinks to 80% after getLabelFont's adjustment, so an 18-high font
    // becomes 14.4.
    if (label.getName() == "small")
        font.setHeight (font.getHeight() * 0.8f);
    g.setFont (font);

    // Editable labels are drawn like a text editor with a rounded background; other labels fill
    // their whole area with the label background.
    if (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick())
    {
        g.setColour (label.findColour (juce::TextEditor::backgroundColourId));
        fillRounded (g, bounds.toFloat(), cornerSize);
    }
    else
    {
        g.fillAll (label.findColour (juce::Label::backgroundColourId));
    }

    const auto textArea = getLabelBorderSize (label).subtractedFrom (bounds);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    // The maximum number of lines is the area height divided by the font height, at least 1. A
    // 40-high area with an 18-high font allows 2 lines.
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());

    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (bounds);
}

//==============================================================================
void BrevaneLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                           Slider::SliderStyle style, Slider& slider)
{
    g.fillAll (slider.findColour (Slider::backgroundColourId));

    // Non-bar styles draw the track first so the thumb lies over it.
    if (style != Slider::LinearBar && style != Slider::LinearBarVertical)
    {
        drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto enabled = slider.isEnabled();
    // Bars start from the thumb colour. Saturation is halved when disabled, then multiplied by 0.9
    // while hovered or dragged (if enabled) or while the mouse button is down.
    auto colour = withSaturationIf (slider.findColour (Slider::thumbColourId), ! enabled, 0.5f);
    colour = withSaturationIf (colour, (enabled && slider.isMouseOverOrDragging()) || slider.isMouseButtonDown(), 0.9f);
    g.setColour (colour);

    // A horizontal bar fills from x to sliderPos. A vertical bar fills from sliderPos down over
    // height − sliderPos.
    if (style == Slider::LinearBar)
        g.fillRect (Rectangle<float> ((float) x, (float) y, sliderPos - (float) x, (float) height));
    else
        g.fillRect (Rectangle<float> ((float) x, sliderPos, (float) width, (float) height - sliderPos));
}

void BrevaneLookAndFeel::drawLinearSliderBackground (Graphics& g, int x, int y, int width, int height,
                                                     float, float, float, Slider::SliderStyle style, Slider& slider)
{
    // The track's thickness is the thumb radius minus 2. The track reaches r / 2 past each end and
    // is centred across the slider.
    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    const auto track = isHorizontalStyle (style)
        ? Rectangle<float> ((float) x - r / 2.0f, (float) y + (float) height / 2.0f - r / 2.0f, (float) width + r, r)
        : Rectangle<float> ((float) x + (float) width / 2.0f - r / 2.0f, (float) y - r / 2.0f, r, (float) height + r);

    g.setColour (slider.findColour (Slider::trackColourId));
    // The track always uses a 2.5 corner, not cornerSize.
    fillRounded (g, track, 2.5f);
}

void BrevaneLookAndFeel::drawLinearSliderThumb (Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float minSliderPos, float maxSliderPos,
                                                Slider::SliderStyle style, Slider& slider)
{
    const auto enabled = slider.isEnabled();
    auto colour = slider.findColour (Slider::thumbColourId);
    // Pressing takes saturation ×0.9 and hovering ×1.3, both only when enabled. A disabled thumb
    // is then drawn at half alpha.
    if (enabled && slider.isMouseButtonDown())
        colour = colour.withMultipliedSaturation (0.9f);
    else if (enabled && slider.isMouseOverOrDragging())
        colour = colour.withMultipliedSaturation (1.3f);
    colour = halfAlphaUnless (colour, enabled);

    // Both thresholds are below pointerSize, so thumbs and pointers always draw.
    const auto threshold = enabled ? 0.8f : 0.3f;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    const auto circle = [&] (float centreX, float centreY)
    {
        // The 9.8 circle is centred on the given point.
        drawFlatSphere (g, colour, centreX - halfPointer, centreY - halfPointer, pointerSize, threshold);
    };
    const auto verticalPointers = [&]
    {
        // In a vertical slider, the minimum pointer sits left of the centre line pointing right
        // (clamped at x = 0). The maximum pointer starts at the centre pointing left, kept inside
        // the right edge. For a 30-wide slider at x = 0, they sit at x = 5.2 and x = 15.
        const auto s = juce::jmin (halfPointer, 0.4f * fw);
        drawFlatPointer (g, colour, juce::jmax (0.0f, fx + fw / 2.0f - pointerSize), minSliderPos - halfPointer, 1, threshold);
        drawFlatPointer (g, colour, juce::jmin (fx + fw / 2.0f, fx + fw - pointerSize), maxSliderPos - s, 3, threshold);
    };
    const auto horizontalPointers = [&]
    {
        // In a horizontal slider, the minimum pointer sits above the centre line pointing down,
        // and the maximum pointer below it pointing up. For a 30-high slider at y = 0, they sit at
        // y = 5.2 and y = 15.
        const auto s = juce::jmin (halfPointer, 0.4f * fh);
        drawFlatPointer (g, colour, minSliderPos - s, juce::jmax (0.0f, fy + fh / 2.0f - pointerSize), 2, threshold);
        drawFlatPointer (g, colour, maxSliderPos - halfPointer, juce::jmin (fy + fh / 2.0f, fy + fh - pointerSize), 4, threshold);
    };

    // Bar and any other styles fall to the default branch and get no thumb here.
    switch (style)
    {
        case Slider::LinearHorizontal:     circle (sliderPos, fy + fh / 2.0f); break;
        case Slider::LinearVertical:       circle (fx + fw / 2.0f, sliderPos); break;
        case Slider::TwoValueVertical:     verticalPointers(); break;
        case Slider::ThreeValueVertical:   circle (fx + fw / 2.0f, sliderPos); verticalPointers(); break;
        case Slider::TwoValueHorizontal:   horizontalPointers(); break;
        case Slider::ThreeValueHorizontal: circle (sliderPos, fy + fh / 2.0f); horizontalPointers(); break;
        default: break;
    }
}

juce::Label* BrevaneLookAndFeel::createSliderTextBox (Slider& slider)
{
    // The caller (the slider) owns the returned label.
    auto* box = new SliderLabelComp();
    box->setJustificationType (Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    box->setOpaque (false);

    // The label's own colours come from the slider's label ids, and its editor colours from the
    // slider's text-box ids. They are copied once, at creation, so later colour changes on the
    // slider do not reach this box.
    const struct { int boxColour, sliderColour; } copies[] =
    {
        { juce::Label::textColourId,            juce::Label::textColourId },
        { juce::Label::backgroundColourId,      juce::Label::backgroundColourId },
        { juce::Label::outlineColourId,         juce::Label::outlineColourId },
        { juce::TextEditor::textColourId,       Slider::textBoxTextColourId },
        { juce::TextEditor::backgroundColourId, Slider::textBoxBackgroundColourId },
        { juce::TextEditor::outlineColourId,    Slider::textBoxOutlineColourId },
        { juce::TextEditor::highlightColourId,  Slider::textBoxHighlightColourId },
    };
    for (const auto& copy : copies)
        box->setColour (copy.boxColour, slider.findColour (copy.sliderColour));

    return box;
}

BrevaneLookAndFeel::SliderLabelComp::SliderLabelComp() : juce::Label ({}, {}) {}

BrevaneLookAndFeel::SliderLabelComp::~SliderLabelComp() = default;

// The empty body consumes the wheel event instead of passing it on.
void BrevaneLookAndFeel::SliderLabelComp::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

//==============================================================================
bool BrevaneLookAndFeel::areScrollbarButtonsVisible()
{
    // The scrollbars get no arrow buttons.
    return false;
}

void BrevaneLookAndFeel::drawScrollbar (Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.fillAll (scrollbar.findColour (juce::ScrollBar::backgroundColourId));

    // Without a thumb, only the background is drawn.
    if (thumbSize <= 0)
        return;

    // The inset is 3 pixels for scrollbars at least 16 thick and 2 otherwise. A vertical 12-wide
    // bar gets an 8-wide thumb with a corner of 4, a fully rounded pill.
    const auto inset = juce::jmin (width, height) >= 16 ? 3 : 2;
    const auto thumb = isScrollbarVertical
        ? Rectangle<int> (x + inset, thumbStartPosition + inset, width - 2 * inset, thumbSize - 2 * inset)
        : Rectangle<int> (thumbStartPosition + inset, y + inset, thumbSize - 2 * inset, height - 2 * inset);

    g.setColour (scrollbar.findColour (juce::ScrollBar::thumbColourId));
    fillRounded (g, thumb.toFloat(), (float) (isScrollbarVertical ? thumb.getWidth() : thumb.getHeight()) / 2.0f);
}

juce::ImageEffectFilter* BrevaneLookAndFeel::getScrollbarEffect()
{
    return nullptr;
}

int BrevaneLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& scrollbar)
{
    // The minimum thumb length is twice the bar's thickness; a 12-wide bar gets 24.
    return 2 * juce::jmin (scrollbar.getWidth(), scrollbar.getHeight());
}

int BrevaneLookAndFeel::getDefaultScrollbarWidth()
{
    return 12;
}

//==============================================================================
void BrevaneLookAndFeel::drawTooltip (Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));

    juce::AttributedString tip;
    tip.setJustification (Justification::centredLeft);
    // The tooltip text is bold at 13 high, coloured from the look-and-feel's own TooltipWindow
    // ids, which the colour table does not set.
    tip.append (text, juce::Font (13.0f, juce::Font::bold), findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    // Lines are balanced in length and wrap at 400 wide at most.
    layout.createLayoutWithBalancedLineLengths (tip, 400.0f);
    // The text keeps a 5-pixel margin on every side.
    layout.draw (g, Rectangle<int> (5, 5, width - 10, height - 10).toFloat());
}

void BrevaneLookAndFeel::drawTableHeaderBackground (Graphics& g, juce::TableHeaderComponent& header)
{
    g.fillAll (tableHeaderColour);
    g.setColour (tableHeaderRuleColour);
    // A 2-high strip at the header's bottom edge, outlined 1 pixel thick, placed from the header's
    // own position.
    g.drawRect (header.getX(), header.getY() + header.getHeight() - 2, header.getWidth(), 2, 1);
}
