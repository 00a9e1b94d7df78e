// What the plug-in opens on Linux: the help document, the acknowledgements page and the About
// box's web link reach xdg-open as written, as its one argument, through no shell, and no viewer
// is left a zombie of the host.
#include "AboutDialog.h"
#include "Children.h"
#include "CommandFixture.h"
#include "DocumentOpener.h"
#include "FakeXdgOpen.h"
#include "SettingsMenu.h"

namespace
{
std::vector<juce::StringArray> argumentsOf (const std::vector<FakeXdgOpen::Start>& starts)
{
    std::vector<juce::StringArray> arguments;
    for (const auto& start : starts)
        arguments.push_back (start.arguments);
    return arguments;
}

// Waits for every viewer recorded to end, then counts the zombies among this process's children.
int zombiesOnceEnded (const std::vector<FakeXdgOpen::Start>& starts)
{
    for (const auto& start : starts)
        EXPECT_TRUE (waitUntilEnded (start.pid)) << "viewer " << start.pid << " still runs";
    return zombieChildren();
}
} // namespace

// Names a shell would expand and xdg-open would take for options reach it as one argument each;
// a link that does not begin with its scheme, and an empty path, start nothing.
TEST (DocumentOpener, AwkwardPathsAndLinksReachTheViewerAsWrittenAndRunNothingElse)
{
    const TempHome home;
    const FakeXdgOpen xdgOpen;
    const auto document = home.root().getChildFile ("-docs $HOME $(cd;touch marker) `cd;touch marker` \"q\" 'q'").getChildFile ("-h.pdf");
    ASSERT_TRUE (document.create());

    for (const char* link : { "-https://brevane.example", "--help", "brevane.example", "1http://brevane.example", "" })
        EXPECT_FALSE (DocumentOpener::open (juce::URL (link))) << link;
    EXPECT_FALSE (DocumentOpener::open (juce::File()));

    const juce::URL links[] { juce::URL ("https://brevane.example/a b/\"q\" 'q'/$(cd;touch marker)/`cd;touch marker`/-x"),
                              juce::URL (document) };
    std::vector<juce::StringArray> expected;

    // One at a time, so that the records follow each other in the log.
    EXPECT_TRUE (DocumentOpener::open (document));
    expected.push_back (juce::StringArray (document.getFullPathName()));
    xdgOpen.waitForStarts (expected.size());
    for (const auto& link : links)
    {
        EXPECT_TRUE (DocumentOpener::open (link));
        expected.push_back (juce::StringArray (link.toString (true)));
        xdgOpen.waitForStarts (expected.size());
    }

    const auto starts = xdgOpen.starts();
    EXPECT_EQ (argumentsOf (starts), expected);
    EXPECT_EQ (zombiesOnceEnded (starts), 0);
    EXPECT_FALSE (home.root().getChildFile ("marker").exists());
}

using DocumentOpenerFromTheEditor = EditorFixture;

TEST_F (DocumentOpenerFromTheEditor, HelpAcknowledgementsAndTheWebLinkReachTheViewerAsWrittenAndLeaveNoZombie)
{
    FakeBundle bundle;
    bundle.addPage();
    const auto help = editor->settingsMenu->helpDocument (bundle.resources);
    // With the execute bit set, the document is still handed to the viewer, not run.
    ASSERT_TRUE (help.replaceWithText ("%PDF-1.4"));
    ASSERT_TRUE (help.setExecutePermission (true));
    const FakeXdgOpen xdgOpen;
    AboutDialog box (*plugin, bundle.library);

    editor->settingsMenu->openHelp (help);
    xdgOpen.waitForStarts (1);
    box.buttonClicked (children<juce::TextButton> (box).at (0));
    xdgOpen.waitForStarts (2);
    children<juce::HyperlinkButton> (box).at (0)->triggerClick();
    deliverMessages();
    const auto starts = xdgOpen.waitForStarts (3);

    EXPECT_EQ (argumentsOf (starts), (std::vector<juce::StringArray> { juce::StringArray (help.getFullPathName()),
                                                                      juce::StringArray (bundle.page.getFullPathName()),
                                                                      juce::StringArray (AboutDialog::webAddress) }));
    EXPECT_EQ (zombiesOnceEnded (starts), 0);
    EXPECT_FALSE (home.root().getChildFile ("marker").exists());
}
