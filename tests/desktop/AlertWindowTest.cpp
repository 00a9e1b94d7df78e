#include "BrevaneLookAndFeel.h"
#include "editor/LookAndFeelScope.h"
#include "editor/Pixels.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

// Alert windows and pop-up menus are desktop windows from the moment they exist, so these tests
// run on a display with a window manager. Nothing is shown; the windows are painted into images.

namespace
{
class DesktopDrawing : public ::testing::Test
{
protected:
    BrevaneLookAndFeel& lf = *BrevaneLookAndFeel::getInstance();
    ScopedDefaultLookAndFeel installed { lf };
};
} // namespace

TEST_F (DesktopDrawing, AlertsShowTheEmbeddedIconOfTheirTypeAndTextBesideIt)
{
    const juce::Colour background { 0xfff8f9fa };
    const struct { juce::MessageBoxIconType type; const char* name; const void* icon; int size; } cases[] =
    {
        { juce::MessageBoxIconType::NoIcon,       "none",     nullptr, 0 },
        { juce::MessageBoxIconType::InfoIcon,     "info",     BinaryData::AlertInfoIcon_png, BinaryData::AlertInfoIcon_pngSize },
        { juce::MessageBoxIconType::QuestionIcon, "question", BinaryData::AlertQuestionIcon_png, BinaryData::AlertQuestionIcon_pngSize },
        { juce::MessageBoxIconType::WarningIcon,  "warning",  BinaryData::AlertWarningIcon_png, BinaryData::AlertWarningIcon_pngSize },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AlertWindow alert ("Error!", "Help file Brevane_Corvelle.pdf not found. Please re-install the software.", c.type);
        alert.addButton ("OK", 0);
        const auto image = alert.createComponentSnapshot (alert.getLocalBounds());
        writeSnapshot (image, juce::String ("alert-") + c.name);

        EXPECT_EQ (juce::Colour (0xff666666), image.getPixelAt (0, alert.getHeight() / 2)) << "outline";

        // The icon unscaled at (5, 5), over the alert's background; without one, no colour there
        // (the centred text may reach into that corner).
        const auto icon = c.icon != nullptr ? juce::ImageCache::getFromMemory (c.icon, c.size) : juce::Image();
        int mismatches = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
            {
                const auto pixel = image.getPixelAt (5 + x, 5 + y);
                const auto matches = icon.isValid() ? sameColour (background.overlaidWith (icon.getPixelAt (x, y)), pixel)
                                                    : pixel.getSaturation() < 0.1f;
                mismatches += matches ? 0 : 1;
            }
        EXPECT_EQ (0, mismatches);

        // With an icon the text starts 70 pixels right of the text area's edge (10).
        if (icon.isValid())
        {
            int firstTextColumn = -1;
            for (int x = 75; x < image.getWidth() && firstTextColumn < 0; ++x)
                for (int y = 5; y < 40; ++y)
                    if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                    {
                        firstTextColumn = x;
                        break;
                    }
            EXPECT_GE (firstTextColumn, 80);
            EXPECT_LE (firstTextColumn, 84);
        }
    }
}

// For people to look at: the settings menu as the editor shows it, in the palette's colours.
TEST_F (DesktopDrawing, SettingsMenuSnapshot)
{
    juce::Component target;
    target.setBounds (100, 100, 80, 24);
    target.addToDesktop (0);
    target.setVisible (true);

    juce::PopupMenu menu;
    menu.addItem (1, "Load");
    menu.addItem (2, "Save");
    menu.addSeparator();
    menu.addItem (3, "Analyzer", true, true);
    menu.addSeparator();
    menu.addItem (5, "Help");
    menu.addItem (6, "About");
    menu.addSeparator();
    menu.addItem (7, "Show tooltips", true, true);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target));

    juce::Component* window = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &target && c->isVisible())
            window = c;
    ASSERT_NE (nullptr, window);

    const auto image = window->createComponentSnapshot (window->getLocalBounds());
    writeSnapshot (image, "settings-menu");
    EXPECT_EQ (juce::Colour (0xffffffff), image.getPixelAt (image.getWidth() - 3, image.getHeight() / 2)) << "white menu";

    juce::PopupMenu::dismissAllActiveMenus();
}
