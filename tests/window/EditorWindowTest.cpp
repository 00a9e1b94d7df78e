#include "EditorWindow.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <iostream>

// The editor as a user meets it: the built bundle in JUCE's VST 3 host, a real window on an X
// display with a window manager, real mouse events, and screenshots left for people to look at.
namespace
{
const juce::File bundle { CORVELLE_BUNDLE };
const juce::File screenshots { CORVELLE_SCREENSHOT_DIR };

constexpr int bypassIndex = 0;

// What the screen showed when a check failed, for whoever looks into it.
struct ScreenshotOnFailure : testing::EmptyTestEventListener
{
    juce::String test;

    void OnTestStart (const testing::TestInfo& info) override { test = info.name(); }

    void OnTestPartResult (const testing::TestPartResult& result) override
    {
        if (result.failed())
            XSession::screenshot (screenshots.getChildFile ("failed-" + test + "-" + juce::String (result.line_number()) + ".png"));
    }
};

const bool screenshotsOnFailure = [] {
    testing::UnitTest::GetInstance()->listeners().Append (new ScreenshotOnFailure);
    return true;
}();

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

// Drags the resize corner by offset; true once the editor has taken the size expected and shows
// drawn at it.
bool dragCorner (EditorWindow& host, juce::Point<int> offset, juce::Rectangle<int> expected)
{
    const auto corner = resizeCorner (host.editorBounds());
    host.drag (corner, corner + offset);
    return XSession::waitUntil ([&] { return host.editorBounds() == expected && host.isDrawnAtItsSize(); });
}

bool becomes (juce::AudioProcessorParameter& parameter, float value)
{
    return XSession::waitUntil ([&] { return parameter.getValue() == value; });
}
} // namespace

TEST (EditorWindow, OpensAtTheDefaultSizeThenAtTheSizeTheResizeCornerLeft)
{
    TempHome home;
    {
        EditorWindow host (bundle);
        ASSERT_TRUE (host.open()) << host.describe();
        EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 642, 370));
        XSession::screenshot (screenshots.getChildFile ("editor-642x370.png"));

        ASSERT_TRUE (dragCorner (host, { 700, 500 }, { 0, 0, 1024, 590 })) << "the corner stops at the largest size; " << host.describe();
        XSession::screenshot (screenshots.getChildFile ("editor-1024x590.png"));

        ASSERT_TRUE (dragCorner (host, { -800, -600 }, { 0, 0, 600, 345 })) << "the corner stops at the smallest size; " << host.describe();
        XSession::screenshot (screenshots.getChildFile ("editor-600x345.png"));

        ASSERT_TRUE (dragCorner (host, { 100, 50 }, { 0, 0, 700, 395 })) << host.describe();
    }
    // The size outlives the instance through the preferences store.
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open()) << host.describe();
    EXPECT_EQ (host.editorBounds(), juce::Rectangle<int> (0, 0, 700, 395));
}

TEST (EditorWindow, FollowsAParameterTheHostSetsWithinATenthOfASecond)
{
    TempHome home;
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open()) << host.describe();
    const auto button = host.toScreen (bypassButton (host.editorBounds()));

    // The button's pixels are read about once a millisecond; the time is taken at the first
    // capture that shows the change.
    const auto before = XSession::capture (button);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    double shownAfterMs = -1.0;
    host.parameter (bypassIndex).setValueNotifyingHost (1.0f);
    ASSERT_TRUE (XSession::waitUntil ([&] {
        if (! XSession::differs (before, XSession::capture (button)))
            return false;
        shownAfterMs = juce::Time::getMillisecondCounterHiRes() - start;
        return true;
    })) << "the bypass button shows the host's change";
    XSession::screenshot (screenshots.getChildFile ("editor-bypassed.png"));

    std::cout << "the button showed the change after " << shownAfterMs << " ms\n";
    EXPECT_LE (shownAfterMs, 100.0);
}

TEST (EditorWindow, OpensAndClosesWhileAudioRuns)
{
    TempHome home;
    EditorWindow host (bundle);
    host.startAudio();
    for (int i = 0; i < 20; ++i)
    {
        const int blocksBefore = host.blocksProcessed();
        ASSERT_TRUE (host.open()) << host.describe();
        host.close();
        EXPECT_TRUE (XSession::waitUntil ([&] { return host.blocksProcessed() > blocksBefore; }))
            << "audio kept running while the editor opened and closed";
    }
    host.stopAudio();
    EXPECT_GT (host.lastOutputPeak(), 0.0f);
}

// Controls of the default 642 x 370 window, in the editor's pixels.
namespace
{
constexpr int enableBand3Index = 32, selectedBandIndex = 37, gainBand3Index = 4;
const juce::Point<int> band3Switch { 194, 216 };
const juce::Point<int> band3Selector { 194, 237 };
const juce::Point<int> gainSlider { 235, 284 };
const juce::Rectangle<int> settingsButton { 509, 43, 61, 18 };
} // namespace

TEST (EditorWindow, ClicksOnABandSwitchAndOnBypassSetTheirParameters)
{
    TempHome home;
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open()) << host.describe();

    host.click (band3Switch);
    EXPECT_TRUE (becomes (host.parameter (enableBand3Index), 1.0f)) << "band 3 switched on";
    EXPECT_NEAR (host.parameter (selectedBandIndex).getValue(), 2.0f / 6.0f, 1.0e-6f) << "and selected";

    host.click (bypassButton (host.editorBounds()).getCentre());
    EXPECT_TRUE (becomes (host.parameter (bypassIndex), 1.0f));
    host.click (bypassButton (host.editorBounds()).getCentre());
    EXPECT_TRUE (becomes (host.parameter (bypassIndex), 0.0f));
}

TEST (EditorWindow, AWheelStepOnTheGainSliderRaisesTheSelectedBandsGain)
{
    TempHome home;
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open()) << host.describe();

    host.click (band3Selector); // the low cut, selected at first, has no gain
    ASSERT_TRUE (XSession::waitUntil ([&] { return std::abs (host.parameter (selectedBandIndex).getValue() - 2.0f / 6.0f) < 1.0e-6f; }));
    const float before = host.parameter (gainBand3Index).getValue();
    host.wheel (gainSlider, true);
    EXPECT_TRUE (XSession::waitUntil ([&] { return host.parameter (gainBand3Index).getValue() > before; }))
        << host.parameter (gainBand3Index).getValue() << " vs " << before;
}

TEST (EditorWindow, AClickOnSettingsOpensItsMenu)
{
    TempHome home;
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open()) << host.describe();

    const auto belowButton = host.toScreen (settingsButton.withY (settingsButton.getBottom() + 2).withHeight (60));
    const auto before = XSession::capture (belowButton);
    host.click (settingsButton.getCentre());
    EXPECT_TRUE (XSession::waitForChange (before, belowButton)) << "the menu shows under the button";
    XSession::screenshot (screenshots.getChildFile ("editor-settings-menu.png"));

    host.click ({ 300, 8 }); // beside the menu, which closes it
}

// The handle of band 3 (250 Hz, 0 dB) on the default window's Graph, which starts at (10, 18).
namespace
{
constexpr int freqBand3Index = 11;
const juce::Point<int> band3Handle { 10 + 200, 18 + 87 };
} // namespace

TEST (EditorWindow, DraggingABandsHandleUpAndRightRaisesItsFrequencyAndGain)
{
    TempHome home;
    EditorWindow host (bundle);
    ASSERT_TRUE (host.open()) << host.describe();
    const float frequencyBefore = host.parameter (freqBand3Index).getValue();
    const float gainBefore = host.parameter (gainBand3Index).getValue();

    host.drag (band3Handle, band3Handle + juce::Point<int> (50, -35));
    EXPECT_TRUE (XSession::waitUntil ([&] {
        return host.parameter (freqBand3Index).getValue() > frequencyBefore && host.parameter (gainBand3Index).getValue() > gainBefore;
    })) << "frequency " << host.parameter (freqBand3Index).getValue() << ", gain " << host.parameter (gainBand3Index).getValue();
    EXPECT_NEAR (host.parameter (selectedBandIndex).getValue(), 2.0f / 6.0f, 1.0e-6f) << "the press selected band 3";

    // The band boosted and switched on, noise playing, the analyzer on (its default), the mouse
    // over the Graph: for people to look at.
    host.click (band3Switch);
    ASSERT_TRUE (becomes (host.parameter (enableBand3Index), 1.0f));
    host.startAudio();
    ASSERT_TRUE (host.waitForAudio (1.5));
    const auto graph = host.toScreen (juce::Rectangle<int> (10, 18, 400, 150));
    const auto beforeHover = XSession::capture (graph);
    XSession::moveTo (host.toScreen (juce::Point<int> (300, 60)));
    EXPECT_TRUE (XSession::waitForChange (beforeHover, graph)); // the tooltip waits longer than this
    XSession::screenshot (screenshots.getChildFile ("editor-graph-analyzer-noise.png"));
    host.stopAudio();
}

// What a user sees with bands at work and music playing: the three sizes, the settings menu and
// the About box, for people to look at.
namespace
{
constexpr int gainBand2Index = 3, gainBand5Index = 6, gainBand6Index = 7;
constexpr int enableBand2Index = 31, enableBand4Index = 33, enableBand5Index = 34, enableBand6Index = 35;

// Band gains run linearly over -18..18.
void setGain (EditorWindow& host, int index, float gain)
{
    host.parameter (index).setValueNotifyingHost ((gain + 18.0f) / 36.0f);
}
} // namespace

TEST (EditorWindow, ATourOfTheSizesTheSettingsMenuAndTheAboutBoxWithMusicPlaying)
{
    TempHome home;
    EditorWindow host (bundle);
    for (int index : { enableBand2Index, enableBand3Index, enableBand4Index, enableBand5Index, enableBand6Index })
        host.parameter (index).setValueNotifyingHost (1.0f);
    setGain (host, gainBand2Index, 9.0f);
    setGain (host, gainBand3Index, -12.0f);
    setGain (host, gainBand5Index, 6.0f);
    setGain (host, gainBand6Index, -6.0f);
    ASSERT_TRUE (host.open()) << host.describe();
    ASSERT_EQ (host.editorBounds().getWidth(), 642);
    host.startAudio();

    const std::pair<int, int> sizes[] { { 642, 370 }, { 1024, 590 }, { 600, 345 } };
    juce::Image lastSize;
    for (auto size : sizes)
    {
        const juce::Rectangle<int> expected { 0, 0, size.first, size.second };
        if (expected != host.editorBounds())
            EXPECT_TRUE (dragCorner (host, expected.getBottomRight() - host.editorBounds().getBottomRight(), expected)) << host.describe();
        EXPECT_EQ (host.editorBounds().getWidth(), size.first);
        XSession::moveTo ({ 5, 5 });
        ASSERT_TRUE (host.waitForAudio (1.2)); // the analyzer shows the music
        lastSize = XSession::screenshot (screenshots.getChildFile ("tour-" + juce::String (size.first) + "x" + juce::String (size.second) + ".png"));
    }

    const auto settings = settingsButton.withX (host.editorBounds().getWidth() - 133);
    const auto menu = host.toScreen (settings.withY (settings.getBottom() + 2).withHeight (60));
    const auto withoutMenu = XSession::capture (menu);
    host.click (settings.getCentre());
    ASSERT_TRUE (XSession::waitForChange (withoutMenu, menu)) << "the menu shows";
    ASSERT_TRUE (XSession::waitUntilStill (menu).isValid());
    XSession::screenshot (screenshots.getChildFile ("tour-settings-menu.png"));

    // Load, Save, Analyzer, Help, About: the fifth item.
    const auto bandButtons = host.toScreen (juce::Rectangle<int> { 40, 182, 400, 40 }); // nothing moves there but the box
    const auto withoutBox = XSession::capture (bandButtons);
    XSession::keys ({ "Down", "Down", "Down", "Down", "Down", "Return" });
    EXPECT_TRUE (XSession::waitForChange (withoutBox, bandButtons)) << "the About box shows";
    const auto about = XSession::waitUntilStill (bandButtons);
    ASSERT_TRUE (about.isValid());
    XSession::screenshot (screenshots.getChildFile ("tour-about.png"));

    host.click ({ 300, 200 }); // a click anywhere on the box closes it
    EXPECT_TRUE (XSession::waitForChange (about, bandButtons)) << "the box is gone";
    host.stopAudio();
}

// Hovering over a control shows its tooltip after 700 ms, unless the preferences turn tips off.
namespace
{
void storeTooltipsSetting (const TempHome& home, const char* value)
{
    const auto file = home.config().getChildFile ("Corvelle/Corvelle.settings");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n")
                          + "  <VALUE name=\"mEoP4dbts7h\" val=\"" + value + "\"/>\n</PROPERTIES>\n");
}

bool tipShowsOverBypass (const char* tooltipsSetting)
{
    TempHome home;
    storeTooltipsSetting (home, tooltipsSetting);
    EditorWindow host (bundle);
    if (! host.open())
        return false;

    const auto button = host.toScreen (bypassButton (host.editorBounds()));
    // The tip opens under the pointer, over the area below the button.
    const auto tipArea = button.withY (button.getBottom() + 4).withHeight (40).expanded (200, 0);
    host.click ({ 100, 8 }); // into the window's title strip, which makes the plug-in the active application
    const auto before = XSession::capture (tipArea);
    XSession::moveTo (button.getCentre());
    XSession::moveTo (button.getCentre() + juce::Point<int> (1, 1)); // JUCE waits for the mouse to settle
    // Tips show after 700 ms of hovering; watching several times as long tells none comes.
    const bool shown = XSession::waitForChange (before, tipArea, 4000);
    XSession::screenshot (screenshots.getChildFile (juce::String ("tooltip-") + tooltipsSetting + ".png"));
    return shown;
}
} // namespace

TEST (EditorWindow, ATooltipShowsOnHoverOnlyWhileTooltipsAreOn)
{
    EXPECT_TRUE (tipShowsOverBypass ("1"));
    EXPECT_FALSE (tipShowsOverBypass ("0"));
}
