/*
 * Builds the process-wide look-and-feel. The constructor first applies the colour table row by
 * row, then loads the four embedded faces. getTypefaceForFont routes every font that carries the
 * embedded family name to the face matching its style. The font getters hand out plain fonts of
 * that family at fixed or size-derived heights. The singleton macros control creation and clear
 * the stored instance on deletion.
 */
#include "BrevaneLookAndFeel.h"

#include <BinaryData.h>

namespace
{
// One row of the colour table: its own value, or (copyOf non-zero) the colour an earlier row set.
struct ColourRow
{
    // JUCE colour id this row sets.
    int id;
    // Used only when copyOf is zero.
    juce::uint32 argb;
    // Colour id whose already-set value this row takes; zero means argb is used instead.
    int copyOf;
};

// Placeholder for argb in copied rows; never read, because a non-zero copyOf selects findColour.
constexpr juce::uint32 copied = 0;

using juce::PopupMenu, juce::TextButton, juce::TextEditor, juce::AlertWindow, juce::Slider,
      juce::ProgressBar, juce::ComboBox, juce::Label, juce::ListBox, juce::ScrollBar, juce::ToggleButton;

// Set in this order: the copies read rows above them.
const ColourRow colourTable[] =
{
    { PopupMenu::textColourId,                   0xff000000, 0 },
    { PopupMenu::backgroundColourId,             0xffffffff, 0 },
    { PopupMenu::highlightedTextColourId,        0xffffffff, 0 },
    { PopupMenu::highlightedBackgroundColourId,  0xff0d6efd, 0 },
    { TextButton::textColourOnId,                0xfff2f0ee, 0 },
    { TextButton::textColourOffId,               0xfff2f0ee, 0 },
    { TextButton::buttonColourId,                copied,     PopupMenu::highlightedBackgroundColourId },
    { TextButton::buttonOnColourId,              0xffe03931, 0 },
    { TextEditor::textColourId,                  0xff545454, 0 },
    { TextEditor::outlineColourId,               0x00000000, 0 },
    { TextEditor::shadowColourId,                0x00000000, 0 },
    { TextEditor::backgroundColourId,            0xffffffff, 0 },
    { TextEditor::focusedOutlineColourId,        0x00000000, 0 },
    { TextEditor::highlightedTextColourId,       0xffffffff, 0 },
    { TextEditor::highlightColourId,             copied,     PopupMenu::highlightedBackgroundColourId },
    { AlertWindow::backgroundColourId,           0xfff8f9fa, 0 },
    { AlertWindow::textColourId,                 0xff000000, 0 },
    { AlertWindow::outlineColourId,              0xff666666, 0 },
    { Slider::thumbColourId,                     copied,     PopupMenu::highlightedBackgroundColourId },
    { Slider::trackColourId,                     0xffffffff, 0 },
    { Slider::textBoxTextColourId,               copied,     TextEditor::textColourId },
    { Slider::textBoxOutlineColourId,            copied,     TextEditor::outlineColourId },
    { Slider::textBoxBackgroundColourId,         0xffffffff, 0 },
    { Slider::textBoxHighlightColourId,          copied,     TextEditor::highlightColourId },
    { Slider::rotarySliderFillColourId,          0xffffffff, 0 },
    { ProgressBar::backgroundColourId,           0xffd0d0d0, 0 },
    { ProgressBar::foregroundColourId,           copied,     PopupMenu::highlightedBackgroundColourId },
    { ComboBox::backgroundColourId,              0xffffffff, 0 },
    { ComboBox::buttonColourId,                  copied,     PopupMenu::highlightedBackgroundColourId },
    { ComboBox::outlineColourId,                 0x00000000, 0 },
    { ComboBox::arrowColourId,                   0xffffffff, 0 },
    { Label::textColourId,                       0xff545454, 0 },
    { Label::backgroundColourId,                 0x00000000, 0 },
    { ListBox::backgroundColourId,               0x00ffffff, 0 },
    { ListBox::outlineColourId,                  0xb2808080, 0 },
    { ListBox::textColourId,                     0xff000000, 0 },
    { ScrollBar::backgroundColourId,             0x00000000, 0 },
    { ScrollBar::thumbColourId,                  0xffe9ebee, 0 },
    { ScrollBar::trackColourId,                  0xffffffff, 0 },
    { ToggleButton::textColourId,                copied,     Label::textColourId },
};

// FreeType hands back a typeface even for data it cannot read; such a face has no family name
// and draws nothing, so it counts as no typeface at all.
juce::Typeface::Ptr typefaceFromFontData (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    // Faces read from unreadable data come back with an empty name and are dropped to null here.
    return typeface != nullptr && typeface->getName().isNotEmpty() ? typeface : nullptr;
}
} // namespace

// Provides getInstance, whose first call runs the private constructor.
JUCE_IMPLEMENT_SINGLETON (BrevaneLookAndFeel)

BrevaneLookAndFeel::BrevaneLookAndFeel()
{
    setColourTable();
    createTypefaces();
}

// The typeface members go in reverse declaration order: bold italic, bold, italic, regular.
BrevaneLookAndFeel::~BrevaneLookAndFeel()
{
    // Clears the singleton's stored pointer, so a later getInstance builds a fresh object instead
    // of returning this deleted one.
    clearSingletonInstance();
}

void BrevaneLookAndFeel::setColourTable()
{
    // Rows are applied top to bottom, so a copy sees colours set above it. For example,
    // TextButton::buttonColourId takes 0xff0d6efd from PopupMenu::highlightedBackgroundColourId,
    // set four rows earlier. Slider::textBoxHighlightColourId copies
    // TextEditor::highlightColourId, which is itself a copy, so it ends up with the same blue.
    for (const auto& row : colourTable)
        setColour (row.id, row.copyOf != 0 ? findColour (row.copyOf) : juce::Colour (row.argb));
}

void BrevaneLookAndFeel::createTypefaces()
{
    // Any of these can be null if its data does not load; getTypefaceForFont then hands every font
    // to JUCE.
    regularTypeface = typefaceFromFontData (BinaryData::SourceSansProRegular_ttf, BinaryData::SourceSansProRegular_ttfSize);
    italicTypeface = typefaceFromFontData (BinaryData::SourceSansProItalic_ttf, BinaryData::SourceSansProItalic_ttfSize);
    boldTypeface = typefaceFromFontData (BinaryData::SourceSansProBold_ttf, BinaryData::SourceSansProBold_ttfSize);
    boldItalicTypeface = typefaceFromFontData (BinaryData::SourceSansProBoldItalic_ttf, BinaryData::SourceSansProBoldItalic_ttfSize);
}

juce::Font BrevaneLookAndFeel::embeddedFont (float height)
{
    // Naming fontFamily is what makes getTypefaceForFont pick an embedded face for this font.
    return juce::Font (fontFamily, height, juce::Font::plain);
}

juce::Typeface::Ptr BrevaneLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // If even one face is missing, no font uses the embedded family. A family is then never drawn
    // partly embedded and partly from the system.
    if (regularTypeface == nullptr || italicTypeface == nullptr || boldTypeface == nullptr || boldItalicTypeface == nullptr)
        return LookAndFeel::getTypefaceForFont (font);

    const auto name = font.getTypefaceName();

    // The font's name is compared with the name read from the regular face's data, not with the
    // fontFamily constant. An empty typeface name always goes to JUCE.
    if (name.isEmpty() || name != regularTypeface->getName())
        return LookAndFeel::getTypefaceForFont (font);

    // Bold and italic flags choose among the four faces; for example, a bold non-italic font gets
    // boldTypeface.
    if (font.isBold())
        return font.isItalic() ? boldItalicTypeface : boldTypeface;

    return font.isItalic() ? italicTypeface : regularTypeface;
}

juce::Font BrevaneLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Button height sets the text height in three bands: below 18 gives 11, 18 to 23 gives 15, and
    // 24 or more gives 18. A 20-high button therefore gets 15.
    return embeddedFont (buttonHeight < 18 ? 11.0f : buttonHeight < 24 ? 15.0f : 18.0f);
}

juce::Font BrevaneLookAndFeel::getAlertWindowMessageFont()
{
    return embeddedFont (18.0f);
}

juce::Font BrevaneLookAndFeel::getAlertWindowFont()
{
    return embeddedFont (16.0f);
}

// Menus keep JUCE's own sans-serif.
juce::Font BrevaneLookAndFeel::getPopupMenuFont()
{
    // A plain 15-high font with no typeface name, so getTypefaceForFont hands it to JUCE.
    return juce::Font (15.0f);
}

juce::Font BrevaneLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return embeddedFont (18.0f);
}

juce::Font BrevaneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Text height is 85% of the box height, capped at 14. A 20-high box gives 17, capped to 14; a
    // 10-high box gives 8.5.
    return embeddedFont (juce::jmin ((float) box.getHeight() * 0.85f, 14.0f));
}

// The label's own style in the embedded family, at least 18 high but never taller than the
// space inside its border.
juce::Font BrevaneLookAndFeel::getLabelFont (juce::Label& label)
{
    auto font = label.getFont();
    font.setTypefaceName (fontFamily);
    // The height is first raised to at least 18.
    font.setHeight (juce::jmax (font.getHeight(), 18.0f));

    const auto border = getLabelBorderSize (label);
    // The height is then clipped to the label's inner height. A 20-high label with a 1-pixel top
    // and bottom border gets 18. A 16-high label with the same border gets 14, even though it was
    // raised to 18 a line earlier.
    font.setHeight (juce::jmin (font.getHeight(), (float) (label.getHeight() - border.getTopAndBottom())));
    return font;
}

juce::Font BrevaneLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return embeddedFont (18.0f);
}
