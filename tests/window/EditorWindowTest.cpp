#include "EditorWindow.h"
#include "TempHome.h"

#include <gtest/gtest.h>

// The editor as a user meets it: the built bundle in JUCE's VST 3 host, a real window on an X
// display with a window manager, real mouse events, and screenshots left for people to look at.
namespace
{
const juce::File bundle { CORVELLE_BUNDLE };
const juce::File screenshots { CORVELLE_SCREENSHOT_DIR };

constexpr int bypassIndex = 0;

// The resize corner is the editor's bottom-right 16 x 16 pixels.
juce::Point<int> resizeCorner (juce::Rectangle<int> editor)
{
    return editor.getBottomRight() - juce::Point<int> (6, 6);
}

// The bypass button sits at the top right of every size.
juce::Rectangle<int> bypassButton (juce::Rectangle<int> editor)
{
    return { editor.getWidth() - 71, 43, 61, 18 };
}
} // namespace

TEST (EditorWindow, OpensAtTheDefaultSizeThenAtTheSizeTheResizeCornerLeft)
{
    TempHome home;
    {
        EditorWindow host (bundle);
        ASSERT_TRUE (host.open());
        EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 642, 370));
        XSession::screenshot (screenshots.getChildFile ("editor-642x370.png"));

        host.drag (resizeCorner (host.editorBounds()), resizeCorner (host.editorBounds()) + juce::Point<int> (700, 500));
        EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 1024, 590)) << "the corner stops at the largest size";
        XSession::screenshot (screenshots.getChildFile ("editor-1024x590.png"));

        host.drag (resizeCorner (host.editorBounds()), resizeCorner (host.editorBounds()) - juce::Point<int> (800, 600));
        EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 600, 345)) << "the corner stops at the smallest size";
        XSession::screenshot (screenshots.getChildFile ("editor-600x345.png"));

        host.drag (resizeCorner (host.editorBounds()), resizeCorner (host.editorBounds()) + juce::Point<int> (100, 50));
        EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 700, 395));
    }
    // The size outlives the instance through the preferences store.
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open());
    EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 700, 395));
}

TEST (EditorWindow, FollowsAParameterTheHostSetsWithinATenthOfASecond)
{
    TempHome home;
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open());
    const auto button = host.toScreen (bypassButton (host.editorBounds()));

    const auto before = XSession::screenshot();
    host.parameter (bypassIndex).setValueNotifyingHost (1.0f);
    XSession::pump (100);
    const auto after = XSession::screenshot (screenshots.getChildFile ("editor-bypassed.png"));

    EXPECT_TRUE (XSession::differs (before, after, button)) << "the bypass button shows the host's change";
}

TEST (EditorWindow, OpensAndClosesWhileAudioRuns)
{
    TempHome home;
    EditorWindow host (bundle);
    host.startAudio();
    for (int i = 0; i < 20; ++i)
    {
        const int blocksBefore = host.blocksProcessed();
        ASSERT_TRUE (host.open());
        XSession::pump (60);
        host.close();
        EXPECT_GT (host.blocksProcessed(), blocksBefore) << "audio kept running while the editor opened and closed";
    }
    host.stopAudio();
    EXPECT_GT (host.lastOutputPeak(), 0.0f);
}
