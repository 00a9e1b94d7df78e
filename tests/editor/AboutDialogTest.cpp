/*
 * Tests the about box: its texts, the layout at the size the editor gives it, the acknowledgements
 * button that depends on the bundle, links opened through a fake `xdg-open`, and a click on the
 * box asking the editor to close it. It also tests `BundleResources::folderFor` on bundle paths
 * and on paths outside any bundle. Each test gets a temporary home, the plug-in's look-and-feel
 * installed as the default for the test's lifetime, and a plugin made as VST3; `makePlugin` builds
 * one with another wrapper type.
 */
#include "AboutDialog.h"
#include "BrevaneLookAndFeel.h"
#include "BundleResources.h"
#include "Children.h"
#include "CommandFixture.h"
#include "ControlEvents.h"
#include "FakeXdgOpen.h"
#include "JucePlugin.h"
#include "LookAndFeelScope.h"
#include "Pixels.h"
#include "TempHome.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
// Built from UTF-8 bytes so the expected text matches the label exactly.
const juce::String copyright (juce::CharPointer_UTF8 ("\xc2\xa9"));

class AboutDialogTest : public testing::Test
{
protected:
    TempHome home;
    BrevaneLookAndFeel& lf = *BrevaneLookAndFeel::getInstance();
    // Installed for the fixture's lifetime.
    ScopedDefaultLookAndFeel installed { lf };
    std::unique_ptr<JucePlugin> plugin = makePlugin (juce::AudioProcessor::wrapperType_VST3);

    static std::unique_ptr<JucePlugin> makePlugin (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto made = std::make_unique<JucePlugin>();
        // Reset so plugins made later do not take on this wrapper type.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return made;
    }

    // The box's first text button; it exists even when hidden.
    static juce::TextButton& acknowledgementsButton (AboutDialog& box) { return *children<juce::TextButton> (box).at (0); }
};
} // namespace

TEST_F (AboutDialogTest, TextsNameThePluginItsFormatTheYearAndTheMakersSite)
{
    // A fixed time makes the year in the label deterministic, and an empty file means no bundle.
    AboutDialog box (*plugin, {}, juce::Time (2031, 5, 1, 12, 0));
    const auto labels = children<juce::Label> (box);
    ASSERT_EQ (2u, labels.size());
    EXPECT_EQ (juce::String ("Brevane Corvelle 1.2 VST3 Intel 64bit"), labels[0]->getText());
    EXPECT_EQ (copyright + " 2031 Brevane Audio Engineering", labels[1]->getText());

    const auto links = children<juce::HyperlinkButton> (box);
    ASSERT_EQ (1u, links.size());
    EXPECT_EQ (juce::String ("https://brevane.example"), links[0]->getButtonText());
    EXPECT_EQ (juce::String ("https://brevane.example"), links[0]->getURL().toString (false));
    EXPECT_EQ (juce::String ("https://brevane.example"), links[0]->getTooltip());

    EXPECT_EQ (juce::String ("Acknowledgements"), acknowledgementsButton (box).getButtonText());
    EXPECT_EQ (juce::String ("Show acknowledgements"), acknowledgementsButton (box).getTooltip());

    // The clock when the box is made, and the processor's own format.
    AboutDialog now (*makePlugin (juce::AudioProcessor::wrapperType_Standalone));
    EXPECT_EQ (copyright + " " + juce::String (juce::Time::getCurrentTime().getYear()) + " Brevane Audio Engineering",
               children<juce::Label> (now)[1]->getText());
    EXPECT_EQ (juce::String ("Brevane Corvelle 1.2 Standalone Intel 64bit"), children<juce::Label> (now)[0]->getText());
}

TEST_F (AboutDialogTest, LayoutAtTheSizeTheEditorGivesIt)
{
    FakeBundle bundle;
    bundle.addPage();
    AboutDialog box (*plugin, bundle.library);
    // The box makes itself 640 by 282.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 640, 282), box.getBounds());

    box.setBounds (0, 0, 680, 282);
    const auto labels = children<juce::Label> (box);
    EXPECT_EQ (juce::Rectangle<int> (352, 88, 316, 24), labels[0]->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (352, 120, 316, 24), labels[1]->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (352, 152, 316, 24), children<juce::HyperlinkButton> (box)[0]->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (99, 232, 150, 24), acknowledgementsButton (box).getBounds());

    // The logo unscaled at (24, 41) on white.
    const auto image = box.createComponentSnapshot (box.getLocalBounds());
    writeSnapshot (image, "about-box");
    const auto logo = juce::ImageCache::getFromMemory (BinaryData::AboutLogo_png, BinaryData::AboutLogo_pngSize);
    ASSERT_EQ (300, logo.getWidth());
    int mismatches = 0;
    // The button starts at y 232, so only rows above it, 232 minus 41, are compared, sampling
    // every third pixel.
    for (int y = 0; y < 232 - 41; y += 3) // the button covers the logo's bottom margin
        for (int x = 0; x < logo.getWidth(); x += 3)
            mismatches += sameColour (juce::Colours::white.overlaidWith (logo.getPixelAt (x, y)), image.getPixelAt (24 + x, 41 + y)) ? 0 : 1;
    EXPECT_EQ (0, mismatches);
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (10, 10));
}

TEST_F (AboutDialogTest, AcknowledgementsButtonOnlyWhenTheBundleHasThePage)
{
    FakeBundle bundle;
    EXPECT_FALSE (acknowledgementsButton (*std::make_unique<AboutDialog> (*plugin, bundle.library)).isVisible()) << "no Resources folder";

    // The Resources folder exists now, but the page is still missing.
    bundle.page.getParentDirectory().createDirectory();
    EXPECT_FALSE (acknowledgementsButton (*std::make_unique<AboutDialog> (*plugin, bundle.library)).isVisible()) << "no page";

    bundle.addPage();
    EXPECT_TRUE (acknowledgementsButton (*std::make_unique<AboutDialog> (*plugin, bundle.library)).isVisible());
    EXPECT_TRUE (acknowledgementsButton (*std::make_unique<AboutDialog> (*plugin, bundle.root)).isVisible()) << "the bundle itself, as on macOS";

    const auto testProgram = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    EXPECT_FALSE (acknowledgementsButton (*std::make_unique<AboutDialog> (*plugin, testProgram)).isVisible()) << "not in a bundle";
}

TEST_F (AboutDialogTest, AcknowledgementsButtonOpensThePageWithItsPathAsOneArgument)
{
    FakeBundle bundle;
    bundle.addPage();
    const FakeXdgOpen xdgOpen;
    AboutDialog box (*plugin, bundle.library);

    // Called directly, with no mouse event.
    box.buttonClicked (&acknowledgementsButton (box));
    auto starts = xdgOpen.waitForStarts (1);
    ASSERT_EQ (starts.size(), 1u);
    // The path arrives as a single argument even though the bundle name may hold spaces.
    EXPECT_EQ (juce::StringArray (bundle.page.getFullPathName()), starts[0].arguments);

    // The page gone after the box was made: the button stays, a click does nothing; the next
    // thing opened is the link.
    bundle.page.deleteFile();
    box.buttonClicked (&acknowledgementsButton (box));
    EXPECT_TRUE (acknowledgementsButton (box).isVisible());
    children<juce::HyperlinkButton> (box)[0]->triggerClick();
    deliverMessages();
    // The link's open is the second start.
    starts = xdgOpen.waitForStarts (2);
    ASSERT_EQ (starts.size(), 2u);
    EXPECT_EQ (juce::StringArray (AboutDialog::webAddress), starts[1].arguments);
}

TEST_F (AboutDialogTest, AClickOnItsSurfaceAsksTheEditorToCloseItAndClicksOnItsRowsDoNot)
{
    struct Counter : juce::ChangeListener
    {
        int messages = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
    } counter;

    AboutDialog box (*plugin);
    box.setBounds (0, 0, 680, 282);
    box.setVisible (true);
    box.addChangeListener (&counter);

    box.mouseDown (mouseEventAt (box));
    // The change message is posted, so it is delivered before the count is read.
    box.dispatchPendingMessages();
    EXPECT_EQ (1, counter.messages);

    // JUCE sends a click to the front-most component under it.
    EXPECT_EQ (&box, box.getComponentAt (100, 100)) << "logo";
    EXPECT_EQ (&box, box.getComponentAt (600, 20)) << "white background";
    EXPECT_EQ (children<juce::Label> (box)[0], box.getComponentAt (500, 100)) << "title";
    EXPECT_EQ (children<juce::HyperlinkButton> (box)[0], box.getComponentAt (500, 164)) << "link";
    box.removeChangeListener (&counter);
}

TEST_F (AboutDialogTest, AFarFutureYearAndATinyBoxStillDrawInsideTheBox)
{
    AboutDialog box (*plugin, {}, juce::Time (275000, 0, 1, 0, 0));
    EXPECT_EQ (copyright + " 275000 Brevane Audio Engineering", children<juce::Label> (box)[1]->getText());

    // Down to zero width and height, no child may end up with a negative width.
    for (auto size : { juce::Point<int> (680, 282), juce::Point<int> (300, 120), juce::Point<int> (40, 20), juce::Point<int> (0, 0) })
    {
        box.setSize (size.x, size.y);
        for (auto* child : box.getChildren())
            EXPECT_GE (child->getWidth(), 0);
        // A snapshot needs a non-empty area.
        if (size.x > 0 && size.y > 0)
        {
            const auto image = box.createComponentSnapshot (box.getLocalBounds());
            if (size.x == 300)
                writeSnapshot (image, "about-box-small");
        }
    }
}

TEST (BundleResources, FoundFromTheLibraryOrTheBundleItselfAndNothingOutsideABundle)
{
    // Only paths are mapped; none of them need to exist.
    const juce::File bundle ("/opt/plug-ins/Brevane Corvelle.vst3");
    const juce::File resources ("/opt/plug-ins/Brevane Corvelle.vst3/Contents/Resources");
    EXPECT_EQ (resources, BundleResources::folderFor (bundle.getChildFile ("Contents/x86_64-linux/Brevane Corvelle.so")));
    EXPECT_EQ (resources, BundleResources::folderFor (bundle));
    EXPECT_EQ (juce::File(), BundleResources::folderFor (juce::File ("/usr/lib/Brevane Corvelle.so")));
    EXPECT_EQ (juce::File(), BundleResources::folderFor (juce::File()));
}
