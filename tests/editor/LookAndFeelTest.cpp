/*
 * Checks the look-and-feel that the editor installs, always through the shared instance returned
 * by getInstance. One table pins each overridden colour ID to an exact ARGB value and samples a
 * few IDs that must still match JUCE's standard table. Further tests check the font each control
 * gets and the typeface lookup that maps the embedded family, by style, to faces that are built
 * once and reused. The last two tests install the object as JUCE's default and exercise its
 * delete-and-recreate lifecycle, including a race between threads.
 */
#include "BrevaneLookAndFeel.h"
#include "LookAndFeelScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using juce::PopupMenu, juce::TextButton, juce::TextEditor, juce::AlertWindow, juce::Slider,
      juce::ProgressBar, juce::ComboBox, juce::Label, juce::ListBox, juce::ScrollBar, juce::ToggleButton;

// Nearly every test reaches the object through this helper, so they all exercise the one instance
// that getInstance creates on first use.
BrevaneLookAndFeel& lookAndFeel()
{
    return *BrevaneLookAndFeel::getInstance();
}

// Asks the look-and-feel for the typeface of a font in its own family with the given style flags;
// the 12-point size does not matter because callers compare only the face.
juce::Typeface::Ptr embeddedFace (int styleFlags)
{
    return lookAndFeel().getTypefaceForFont (juce::Font (BrevaneLookAndFeel::fontFamily, 12.0f, styleFlags));
}
} // namespace

TEST (LookAndFeel, ColourTableHoldsTheFlatPalette)
{
    // Each row pairs a colour ID with the exact ARGB value findColour must return. The row name is
    // streamed into the failure message so that a mismatch names its control. An alpha byte of 00
    // marks a fully transparent entry.
    const struct { const char* name; int id; juce::uint32 argb; } table[] =
    {
        { "PopupMenu text",                PopupMenu::textColourId,                  0xff000000 },
        { "PopupMenu background",          PopupMenu::backgroundColourId,            0xffffffff },
        { "PopupMenu highlighted text",    PopupMenu::highlightedTextColourId,       0xffffffff },
        { "PopupMenu highlighted back",    PopupMenu::highlightedBackgroundColourId, 0xff0d6efd },
        { "TextButton text on",            TextButton::textColourOnId,               0xfff2f0ee },
        { "TextButton text off",           TextButton::textColourOffId,              0xfff2f0ee },
        { "TextButton button",             TextButton::buttonColourId,               0xff0d6efd },
        { "TextButton button on",          TextButton::buttonOnColourId,             0xffe03931 },
        { "TextEditor text",               TextEditor::textColourId,                 0xff545454 },
        { "TextEditor outline",            TextEditor::outlineColourId,              0x00000000 },
        { "TextEditor shadow",             TextEditor::shadowColourId,               0x00000000 },
        { "TextEditor background",         TextEditor::backgroundColourId,           0xffffffff },
        { "TextEditor focused outline",    TextEditor::focusedOutlineColourId,       0x00000000 },
        { "TextEditor highlighted text",   TextEditor::highlightedTextColourId,      0xffffffff },
        { "TextEditor highlight",          TextEditor::highlightColourId,            0xff0d6efd },
        { "AlertWindow background",        AlertWindow::backgroundColourId,          0xfff8f9fa },
        { "AlertWindow text",              AlertWindow::textColourId,                0xff000000 },
        { "AlertWindow outline",           AlertWindow::outlineColourId,             0xff666666 },
        { "Slider thumb",                  Slider::thumbColourId,                    0xff0d6efd },
        { "Slider track",                  Slider::trackColourId,                    0xffffffff },
        { "Slider text box text",          Slider::textBoxTextColourId,              0xff545454 },
        { "Slider text box outline",       Slider::textBoxOutlineColourId,           0x00000000 },
        { "Slider text box background",    Slider::textBoxBackgroundColourId,        0xffffffff },
        { "Slider text box highlight",     Slider::textBoxHighlightColourId,         0xff0d6efd },
        { "Slider rotary fill",            Slider::rotarySliderFillColourId,         0xffffffff },
        { "ProgressBar background",        ProgressBar::backgroundColourId,          0xffd0d0d0 },
        { "ProgressBar foreground",        ProgressBar::foregroundColourId,          0xff0d6efd },
        { "ComboBox background",           ComboBox::backgroundColourId,             0xffffffff },
        { "ComboBox button",               ComboBox::buttonColourId,                 0xff0d6efd },
        { "ComboBox outline",              ComboBox::outlineColourId,                0x00000000 },
        { "ComboBox arrow",                ComboBox::arrowColourId,                  0xffffffff },
        { "Label text",                    Label::textColourId,                      0xff545454 },
        { "Label background",              Label::backgroundColourId,                0x00000000 },
        { "ListBox background",            ListBox::backgroundColourId,              0x00ffffff },
        { "ListBox outline",               ListBox::outlineColourId,                 0xb2808080 },
        { "ListBox text",                  ListBox::textColourId,                    0xff000000 },
        { "ScrollBar background",          ScrollBar::backgroundColourId,            0x00000000 },
        { "ScrollBar thumb",               ScrollBar::thumbColourId,                 0xffe9ebee },
        { "ScrollBar track",               ScrollBar::trackColourId,                 0xffffffff },
        { "ToggleButton text",             ToggleButton::textColourId,               0xff545454 },
    };

    // Comparing juce::Colour objects requires all four channels to match exactly; there is no
    // tolerance.
    for (const auto& row : table)
        EXPECT_EQ (juce::Colour (row.argb), lookAndFeel().findColour (row.id)) << row.name;

    // Everything else keeps the standard table.
    const juce::LookAndFeel_V2 standard;
    for (auto id : { (int) juce::TooltipWindow::backgroundColourId, (int) Slider::backgroundColourId,
                     (int) Label::outlineColourId, (int) ComboBox::textColourId })
        EXPECT_EQ (standard.findColour (id), lookAndFeel().findColour (id)) << std::hex << id;
}

TEST (LookAndFeel, FontRuleForEachControl)
{
    auto& lf = lookAndFeel();
    juce::TextButton button;
    juce::ComboBox box;
    juce::MenuBarComponent menuBar;
    juce::Slider slider;

    // The same box is resized before each query because the combo font depends on the box height:
    // 20 gives 14 and 10 gives 8.5.
    auto comboFont = [&] (int height) { box.setSize (100, height); return lf.getComboBoxFont (box); };
    // A new label is built on every call so that one case's font and size cannot leak into the
    // next. The result depends on both the set font and the label height: 11 point at 20 high
    // becomes 18, at 14 high it becomes 12, and 24 point at 30 high stays 24.
    auto labelFont = [&] (float fontHeight, int labelHeight, int styleFlags)
    {
        juce::Label label;
        label.setFont (juce::Font (fontHeight, styleFlags));
        label.setSize (100, labelHeight);
        return lf.getLabelFont (label);
    };

    const juce::String sourceSans (BrevaneLookAndFeel::fontFamily);
    const auto defaultSans = juce::Font::getDefaultSansSerifFontName();
    // Each case holds a font that is already computed, plus its expected family, height and style.
    // Text-button heights 17, 18, 23 and 24 sit on either side of the thresholds: 17 gives 11, 18
    // through 23 give 15 and 24 gives 18. The popup menu is the only case expected in JUCE's
    // default sans-serif.
    const struct { const char* what; juce::Font font; juce::String family; float height; bool bold; bool italic; } cases[] =
    {
        { "text button 17",           lf.getTextButtonFont (button, 17),       sourceSans,  11.0f,  false, false },
        { "text button 18",           lf.getTextButtonFont (button, 18),       sourceSans,  15.0f,  false, false },
        { "text button 23",           lf.getTextButtonFont (button, 23),       sourceSans,  15.0f,  false, false },
        { "text button 24",           lf.getTextButtonFont (button, 24),       sourceSans,  18.0f,  false, false },
        { "alert message",            lf.getAlertWindowMessageFont(),          sourceSans,  18.0f,  false, false },
        { "alert",                    lf.getAlertWindowFont(),                 sourceSans,  16.0f,  false, false },
        { "alert title (base)",       lf.getAlertWindowTitleFont(),            sourceSans,  19.8f,  true,  false },
        { "popup menu",               lf.getPopupMenuFont(),                   defaultSans, 15.0f,  false, false },
        { "menu bar",                 lf.getMenuBarFont (menuBar, 0, "File"),  sourceSans,  18.0f,  false, false },
        { "combo box 20",             comboFont (20),                          sourceSans,  14.0f,  false, false },
        { "combo box 10",             comboFont (10),                          sourceSans,  8.5f,   false, false },
        { "label 11pt, 20 high",      labelFont (11.0f, 20, 0),                sourceSans,  18.0f,  false, false },
        { "label 11pt, 14 high",      labelFont (11.0f, 14, 0),                sourceSans,  12.0f,  false, false },
        { "label 24pt, 30 high",      labelFont (24.0f, 30, 0),                sourceSans,  24.0f,  false, false },
        { "bold italic label",        labelFont (11.0f, 40, juce::Font::bold | juce::Font::italic),
                                                                               sourceSans,  18.0f,  true,  true },
        { "slider popup",             lf.getSliderPopupFont (slider),          sourceSans,  18.0f,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.family, c.font.getTypefaceName());
        // A small tolerance is needed because values such as 19.8 have no exact float form.
        EXPECT_NEAR (c.height, c.font.getHeight(), 1.0e-4f);
        EXPECT_EQ (c.bold, c.font.isBold());
        EXPECT_EQ (c.italic, c.font.isItalic());
    }
}

TEST (LookAndFeel, TypefaceRulePicksTheEmbeddedFaceByStyleForTheFamilyOnly)
{
    // All four combinations of the bold and italic flags, each with the style name the embedded
    // face must report.
    const struct { int flags; const char* style; } faces[] =
    {
        { juce::Font::plain, "Regular" },
        { juce::Font::italic, "Italic" },
        { juce::Font::bold, "Bold" },
        { juce::Font::bold | juce::Font::italic, "Bold Italic" },
    };

    std::vector<juce::Typeface*> embedded;
    for (const auto& f : faces)
    {
        const auto face = embeddedFace (f.flags);
        ASSERT_NE (nullptr, face);
        EXPECT_EQ (juce::String (BrevaneLookAndFeel::fontFamily), face->getName());
        EXPECT_EQ (juce::String (f.style), face->getStyle());
        // Two requests for the same style must return the same pointer, so each embedded face is
        // created once and then reused rather than rebuilt for every font.
        EXPECT_EQ (face, embeddedFace (f.flags)) << "made once and kept";
        // Raw pointers are enough here because they are only compared for identity below.
        embedded.push_back (face.get());
    }

    // Fonts that must not resolve to an embedded face: the default typeface, plain and bold
    // italic, another named family, and the embedded family's name written in lower case.
    const juce::Font others[] =
    {
        juce::Font (12.0f),
        juce::Font (12.0f, juce::Font::bold | juce::Font::italic),
        juce::Font ("DejaVu Sans", 12.0f, juce::Font::bold | juce::Font::italic),
        juce::Font ("source sans pro", 12.0f, juce::Font::plain),
    };

    for (const auto& font : others)
    {
        const auto face = lookAndFeel().getTypefaceForFont (font);
        ASSERT_NE (nullptr, face) << font.getTypefaceName();
        // If any of these pointers is found in the collected set, a font outside the family was
        // handed an embedded face.
        EXPECT_EQ (embedded.end(), std::find (embedded.begin(), embedded.end(), face.get())) << font.getTypefaceName();
    }
}

TEST (LookAndFeel, AsJucesDefaultItColoursComponentsAndItsFontsDrawWithTheEmbeddedFaces)
{
    auto& lf = lookAndFeel();
    // The scope guard installs the object as JUCE's default and clears the typeface cache. When
    // the test ends it restores the previous default and clears the cache again, so later tests do
    // not see this state.
    const ScopedDefaultLookAndFeel installed (lf);

    juce::Slider slider;
    juce::Label label;
    // Neither component sets its own colours, so these values can only come from the installed
    // default look-and-feel.
    EXPECT_EQ (juce::Colour (0xff0d6efd), slider.findColour (Slider::thumbColourId));
    EXPECT_EQ (juce::Colour (0xff545454), label.findColour (Label::textColourId));

    label.setSize (100, 24);
    // A 12-point font on a 24-high label goes through getLabelFont. For both plain and bold
    // italic, the result must carry the very face object that embeddedFace returns.
    for (int flags : { (int) juce::Font::plain, juce::Font::bold | juce::Font::italic })
    {
        label.setFont (juce::Font (12.0f, flags));
        const auto font = lf.getLabelFont (label);
        EXPECT_EQ (embeddedFace (flags), font.getTypefacePtr()) << flags;
    }

    // JUCE's own sans-serif is resolved by JUCE, not replaced by the embedded family.
    EXPECT_NE (embeddedFace (juce::Font::plain), juce::Font (12.0f).getTypefacePtr());
}

TEST (LookAndFeel, OneSharedObjectUntilDeletedAtShutdownThenAFreshOne)
{
    auto* first = BrevaneLookAndFeel::getInstance();
    ASSERT_NE (nullptr, first);
    EXPECT_EQ (first, BrevaneLookAndFeel::getInstance());

    // Deleting the object directly must clear the singleton's stored pointer, which the next line
    // checks, so that a later getInstance builds a new object instead of returning a dangling one.
    delete first; // as JUCE's shutdown does
    EXPECT_EQ (nullptr, BrevaneLookAndFeel::getInstanceWithoutCreating());

    // Processors may be built on several host threads at once: still one object.
    constexpr int threadCount = 8;
    // Every thread spins on this flag until all eight have started, which makes their getInstance
    // calls overlap as closely as possible.
    std::atomic<bool> go { false };
    std::vector<BrevaneLookAndFeel*> seen (threadCount, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back ([&, i] { while (! go) std::this_thread::yield(); seen[(size_t) i] = BrevaneLookAndFeel::getInstance(); });
    go = true;
    for (auto& t : threads)
        t.join();

    // The object created during the race is the one the singleton now holds; all eight threads
    // must have received this same pointer.
    auto* fresh = BrevaneLookAndFeel::getInstanceWithoutCreating();
    ASSERT_NE (nullptr, fresh);
    for (auto* s : seen)
        EXPECT_EQ (fresh, s);

    // The recreated object must again carry the palette and the embedded bold face, so this setup
    // is redone on every creation, not only the first.
    EXPECT_EQ (juce::Colour (0xff0d6efd), fresh->findColour (TextButton::buttonColourId));
    const auto face = fresh->getTypefaceForFont (juce::Font (BrevaneLookAndFeel::fontFamily, 12.0f, juce::Font::bold));
    EXPECT_EQ (juce::String ("Bold"), face->getStyle());
}
