/*
 * Checks what one editor tick does with the processor's queued parameter changes and its peak
 * values. set and setNormalised notify the host, which pushes changes onto parameterChangeQueue;
 * tick drains that queue into the editor's value copy (editorValues) and its controls, and asks
 * the Graph for the minimum redraw, counted in graph->requests. Other tests push raw values onto
 * the queue, write peakHold directly and call updateMeters, covering value limiting, meter
 * scaling, clip lights, the idle hold and releases from another thread. The fixture keeps the same
 * processor and editor across the cases of a test unless it closes and reopens them.
 */
#include "EditorFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using namespace Parameters;
using EditorRefreshTest = EditorFixture;

// Counts the whole-component repaints asked of the component it is attached to.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    // Holds a reference, so the counter must outlive the component's use of this image.
    explicit RepaintCounter (int& counter) : count (counter) {}

    void paint (juce::Graphics&) override {}
    // Counts whole-area repaints only; invalidate for a partial area is not counted, and both
    // return false.
    bool invalidateAll() override { return ++count, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override {}

private:
    // Reset to zero by the test before each tick, so each case reads only the repaints that tick
    // caused.
    int& count;
};

using Parts = std::initializer_list<juce::Component*>;

// These are pushed straight onto the change queue, getting past any checks a parameter would make
// on setValue.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

// What the Graph is asked to do for the changes queued in one tick.
TEST_F (EditorRefreshTest, ATickUpdatesAndRepaintsOnlyWhatItsChangesNeed)
{
    struct Change
    {
        int index;
        float plain;
    };
    struct Case
    {
        const char* what;
        std::vector<Change> changes;
        bool analyzerShown;
        int prototypes, curves, backgrounds, band, repaints;
    };
    // The columns are the Graph's expected prototype, curve and background requests, the band
    // passed with them, and whole-graph repaints. Three changes to one band give one request for
    // that band; changes to two bands, or the mode with a band, expect band -1; the zoom alone
    // expects band 255 on its curve request; bypass, output gain and selected band ask for
    // nothing.
    const Case cases[] {
        { "three gains of band 3", { { gain (3), 3.0f }, { gain (3), -4.0f }, { gain (3), 6.5f } }, false, 1, 1, 0, 3, 1 },
        { "a gain of band 2 and a frequency of band 4", { { gain (2), 1.0f }, { freq (4), 900.0f } }, false, 1, 1, 0, -1, 1 },
        { "a gain and a slope of band 0", { { gain (0), 2.0f }, { slope (0), 3.0f } }, false, 1, 1, 0, 0, 1 },
        { "an enable of band 6", { { ena (6), 1.0f } }, false, 1, 1, 0, 6, 1 },
        { "only the zoom", { { resol, 2.0f } }, false, 0, 1, 1, 255, 1 },
        { "only the bypass", { { bypass, 1.0f } }, false, 0, 0, 0, 0, 0 },
        { "the output gain and the selected band", { { volGain, 4.0f }, { selectedBand, 2.0f } }, false, 0, 0, 0, 0, 0 },
        { "only the mode, which recolours the curve", { { mode, 3.0f } }, false, 0, 0, 0, 0, 1 },
        { "the mode and a bandwidth of band 3", { { mode, 1.0f }, { bw (3), 2.0f } }, false, 1, 1, 0, -1, 1 },
        { "nothing, the analyzer shown", {}, true, 0, 0, 0, 0, 1 },
        { "nothing, the analyzer hidden", {}, false, 0, 0, 0, 0, 0 },
    };

    int repaints = 0;
    // The component takes ownership of the counter image.
    editor->graph->setCachedComponentImage (new RepaintCounter (repaints));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The analyzer setting applies from the next tick on: when shown, each tick is expected to
        // ask for one analyzer path and one repaint even with nothing queued.
        showAnalyzer (c.analyzerShown);
        for (const auto& change : c.changes)
            set (change.index, change.plain);

        // A copy of the counters is taken before the tick, so each case is measured by difference,
        // whatever earlier cases left behind.
        const auto before = editor->graph->requests;
        repaints = 0;
        tick();
        const auto& after = editor->graph->requests;

        EXPECT_EQ (after.prototypes - before.prototypes, c.prototypes);
        EXPECT_EQ (after.curves - before.curves, c.curves);
        EXPECT_EQ (after.backgrounds - before.backgrounds, c.backgrounds);
        EXPECT_EQ (after.analyzerPaths - before.analyzerPaths, c.analyzerShown ? 1 : 0);
        // The band is checked only for request kinds that happened, since lastPrototypeBand and
        // lastCurveBand keep their old values otherwise.
        if (c.prototypes > 0)
            EXPECT_EQ (after.lastPrototypeBand, c.band);
        if (c.curves > 0)
            EXPECT_EQ (after.lastCurveBand, c.band);
        EXPECT_EQ (repaints, c.repaints);
    }
}

TEST_F (EditorRefreshTest, TheNewestQueuedValueOfEachParameterWins)
{
    // Three gains and two frequencies for band 3 are queued before one tick, and only the last of
    // each may show.
    for (float value : { 3.0f, -4.0f, 6.5f })
        set (gain (3), value);
    set (freq (3), 1000.0f);
    set (freq (3), 440.0f);
    tick();

    EXPECT_NEAR (editor->editorValues().bandGain[3], 6.5, 1e-5);
    EXPECT_NEAR (editor->editorValues().bandFreq[3], 440.0, 0.01);
    // The tick is expected to leave nothing in the queue.
    EXPECT_EQ (queuedChanges(), 0);
}

// Which band controls show, and which can be used, for the kind of band selected.
TEST_F (EditorRefreshTest, TheSelectedBandDecidesWhichControlsShow)
{
    struct Case
    {
        int band;
        const char* bwLabelText;
        bool bwShown, bwEnabled, slopeShown, gainEnabled;
    };
    // Bands 0 and 6 show slope controls in the BW row and disable gain; bands 1 and 5 show BW but
    // disabled; bands 2 to 4 show BW enabled with gain.
    const Case cases[] {
        { 0, "Slope", false, true, true, false }, { 1, "BW", true, false, false, true },
        { 2, "BW", true, true, false, true },     { 3, "BW", true, true, false, true },
        { 4, "BW", true, true, false, true },     { 5, "BW", true, false, false, true },
        { 6, "Slope", false, true, true, false },
    };

    for (const auto& c : cases)
    {
        // selectedBand is an ordinary parameter here, so the selection reaches the controls
        // through the same tick as any other change.
        set (selectedBand, (float) c.band);
        tick();
        SCOPED_TRACE (c.band);
        auto& e = *editor;

        for (int band = 0; band < numBands; ++band)
            EXPECT_EQ (e.bandSelectButtons[(size_t) band]->getToggleState(), band == c.band) << band;

        EXPECT_EQ (e.bwLabel->getText(), c.bwLabelText);
        EXPECT_EQ (e.bwLabel->isEnabled(), c.bwEnabled);
        for (auto* bw : Parts { e.bwSlider.get(), e.bwUpButton.get(), e.bwDownButton.get() })
        {
            EXPECT_EQ (bw->isVisible(), c.bwShown);
            // Enabled state matters only for visible BW controls; for bands 0 and 6 the label
            // stays enabled while the BW parts are hidden.
            if (c.bwShown)
                EXPECT_EQ (bw->isEnabled(), c.bwEnabled);
        }
        for (auto* slope : Parts { e.slopeSlider.get(), e.slopeUpButton.get(), e.slopeDownButton.get() })
            EXPECT_EQ (slope->isVisible(), c.slopeShown);
        for (auto* g : Parts { e.gainLabel.get(), e.gainSlider.get(), e.gainUpButton.get(), e.gainDownButton.get() })
            EXPECT_EQ (g->isEnabled(), c.gainEnabled);
    }
}

// The band sliders show the selected band; the rest show their own parameter.
TEST_F (EditorRefreshTest, ControlsFollowTheParameters)
{
    // All values are set for band 4, which becomes the selected one, so the band sliders show
    // them.
    set (gain (4), 6.0f);
    set (freq (4), 1000.0f);
    set (bw (4), 2.1f);
    set (slope (4), 3.0f);
    set (selectedBand, 4.0f);
    set (ena (2), 1.0f);
    set (bypass, 1.0f);
    set (enaAB, 1.0f);
    set (mode, 3.0f);
    set (volGain, -9.0f);
    tick();
    auto& e = *editor;

    // The sliders hold normalised values: 6 dB maps to 24 / 36, consistent with a -18 to +18 dB
    // range, and -9 dB output maps to 9 / 36 = 0.25 below.
    EXPECT_NEAR (e.gainSlider->getValue(), 24.0 / 36.0, 1e-6);
    EXPECT_NEAR (e.freqSlider->getValue(), parameter (freq (4)).getValue(), 1e-6);
    EXPECT_NEAR (e.bwSlider->getValue(), 20.0 / 39.0, 1e-6);
    // A slope of 3 is at the top of its range, so the slider is at 1.
    EXPECT_NEAR (e.slopeSlider->getValue(), 1.0, 1e-6);
    for (int band = 0; band < numBands; ++band)
        EXPECT_EQ (e.filterButtons[(size_t) band]->getToggleState(), band == 2) << band;
    EXPECT_TRUE (e.bypassButton->getToggleState());
    EXPECT_TRUE (e.abButton->getToggleState());
    EXPECT_EQ (e.abButton->getButtonText(), "Set B");
    EXPECT_EQ (e.modeButton->getButtonText(), "Process M");
    EXPECT_NEAR (e.outputSlider->getValue(), 0.25, 1e-6);

    // Turning enaAB and mode back to 0 has to restore the A and LR captions, not only the toggle.
    set (enaAB, 0.0f);
    set (mode, 0.0f);
    tick();
    EXPECT_FALSE (e.abButton->getToggleState());
    EXPECT_EQ (e.abButton->getButtonText(), "Set A");
    EXPECT_EQ (e.modeButton->getButtonText(), "Process LR");
}

TEST_F (EditorRefreshTest, NeitherOpeningNorRefreshingChangesAParameter)
{
    // The change queue is empty after construction, so building the controls sent no
    // notifications.
    EXPECT_EQ (queuedChanges(), 0) << "building the window notified a parameter";

    set (selectedBand, 6.0f);
    set (gain (6), 5.0f);
    tick();
    // Setting controls from parameter values must not notify back, or every tick would refill the
    // queue.
    EXPECT_EQ (queuedChanges(), 0) << "refreshing the controls notified a parameter";
}

// Changes queued while no editor was open are older than what the new editor reads.
TEST_F (EditorRefreshTest, ANewEditorStartsFromTheParametersNotTheBacklog)
{
    close();
    // 5000 changes with no editor listening are left in the queue; the final gain of 7 is what the
    // new editor must show.
    for (int i = 0; i < 5000; ++i)
        set (gain (2), (float) (i % 37) - 18.0f);
    set (gain (2), 7.0f);
    open();

    EXPECT_NEAR (editor->editorValues().bandGain[2], 7.0, 1e-5);
    // Opening discards the backlog instead of replaying it at the first tick.
    EXPECT_EQ (queuedChanges(), 0);
}

// Whatever the change queue carries, what reaches the value copy and the controls is always a
// value of the parameter's range: a non-finite value stands for the default, the rest is limited.
TEST_F (EditorRefreshTest, NonFiniteAndOutOfRangeValuesNeverReachAControl)
{
    // Band 3 is selected first, so the band sliders show the values under test.
    set (selectedBand, 3.0f);
    tick();

    struct Case
    {
        int index;
        float normalised;
        std::function<double (const EditorValues&)> field;
        double expected;
    };
    // Non-finite values give the default (gain 0, frequency 2000, bandwidth 1.3, slope 1, zoom 4,
    // band 0), while finite values out of 0 to 1 give the nearest end: gain 1.5 gives 18,
    // frequency -0.5 gives 16, mode 2 gives index 4, and band 7 gives 6.
    const Case cases[] {
        { gain (3), notANumber, [] (auto& v) { return v.bandGain[3]; }, 0.0 },
        { gain (3), infinity, [] (auto& v) { return v.bandGain[3]; }, 0.0 },
        { gain (3), 1.5f, [] (auto& v) { return v.bandGain[3]; }, 18.0 },
        { freq (3), -infinity, [] (auto& v) { return v.bandFreq[3]; }, 2000.0 },
        { freq (3), -0.5f, [] (auto& v) { return v.bandFreq[3]; }, 16.0 },
        { bw (3), notANumber, [] (auto& v) { return v.bandBW[3]; }, 1.3 },
        { slope (3), 4.0f, [] (auto& v) { return v.bandSlope[3]; }, 3.0 },
        { slope (3), notANumber, [] (auto& v) { return v.bandSlope[3]; }, 1.0 },
        { volGain, -infinity, [] (auto& v) { return v.outputGain; }, 0.0 },
        { mode, 2.0f, [] (auto& v) { return v.modeIndex; }, 4.0 },
        { resol, notANumber, [] (auto& v) { return v.displayZoom; }, 4.0 },
        { selectedBand, 7.0f, [] (auto& v) { return v.selectedBand; }, 6.0 },
        { selectedBand, notANumber, [] (auto& v) { return v.selectedBand; }, 0.0 },
        { selectedBand, -1.0f, [] (auto& v) { return v.selectedBand; }, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameter (c.index).getName (20) + " at " + juce::String (c.normalised));
        // The value goes onto the queue as it is, skipping the parameter, so only the editor's
        // tick can limit it.
        plugin->parameterChangeQueue.push (c.index, c.normalised);
        tick();
        EXPECT_NEAR (c.field (editor->editorValues()), c.expected, 1e-3);

        // After every case all five sliders must still hold finite values within 0 to 1, whichever
        // field the case targets.
        for (auto* slider : std::initializer_list<juce::Slider*> { editor->gainSlider.get(), editor->freqSlider.get(),
                                                                   editor->bwSlider.get(), editor->slopeSlider.get(),
                                                                   editor->outputSlider.get() })
        {
            EXPECT_TRUE (std::isfinite (slider->getValue())) << slider->getName();
            EXPECT_TRUE (slider->getValue() >= 0.0 && slider->getValue() <= 1.0) << slider->getName();
        }
    }
}

// A NaN sent to a parameter leaves it as it was, here at its default, and a new editor shows that.
TEST_F (EditorRefreshTest, ANewEditorReadsANonFiniteParameterAsItsDefault)
{
    close();
    // The editor is closed while the parameters are given NaN, so the new editor sees the result
    // only through its first read.
    parameter (gain (0)).setValue (notANumber);
    parameter (volGain).setValue (notANumber);
    open();

    EXPECT_EQ (editor->editorValues().bandGain[0], 0.0);
    EXPECT_EQ (editor->editorValues().outputGain, 0.0f);
    // Gain 0 and output 0 sit in the middle of their ranges, so both sliders show 0.5.
    EXPECT_NEAR (editor->gainSlider->getValue(), 0.5, 1e-6);
    EXPECT_NEAR (editor->outputSlider->getValue(), 0.5, 1e-6);
}

// JUCE asks the tooltip window for a control's tip only while the process is in front, which a
// window test shows; here, when the editor lets it answer at all.
TEST_F (EditorRefreshTest, TipsOnlyWhileTooltipsAreOnAndTheAboutBoxHidden)
{
    // Tips are allowed at first with the fixture's settings; while the About box is visible, a tip
    // request returns an empty string.
    EXPECT_TRUE (editor->tooltipWindow.tipsAllowed());
    editor->aboutDialog->setVisible (true);
    EXPECT_FALSE (editor->tooltipWindow.tipsAllowed());
    EXPECT_EQ (editor->tooltipWindow.getTipFor (*editor->bypassButton), "");
    editor->aboutDialog->setVisible (false);
    EXPECT_TRUE (editor->tooltipWindow.tipsAllowed());

    // None of these stored values turns tooltips on, and each is read when a new editor opens.
    for (const char* setting : { "0", "true", "" })
    {
        close();
        PluginSettings::setValue (PluginSettings::showTooltips, setting);
        open();
        EXPECT_FALSE (editor->tooltipWindow.tipsAllowed()) << setting;
    }
}

//==============================================================================
namespace
{
// Input peaks per channel and the expected meter levels and clip lights after one updateMeters.
struct MeterCase
{
    float left, right;
    float leftLevel, rightLevel;
    bool leftClip, rightClip;
};
} // namespace

TEST_F (EditorRefreshTest, MetersShowThePeaksAndClipsLightAboveFullScale)
{
    // Levels follow a 60 dB scale: 0.1 is -20 dB and shows 2 / 3, and 0.001 is -60 dB and shows 0.
    // Only peaks strictly above 1.0 light the clip indicator, so 1.0 shows full without clipping.
    const MeterCase cases[] {
        { 1.0f, 0.1f, 1.0f, 2.0f / 3.0f, false, false },
        { 1.0001f, 0.0f, 1.0f, 0.0f, true, false },
        { 0.001f, 2.0f, 0.0f, 1.0f, false, true },
    };

    for (const auto& c : cases)
    {
        // Each case reopens the editor so the meters start empty and the hold from the previous
        // case does not carry over.
        close();
        open();
        SCOPED_TRACE (juce::String (c.left) + ", " + juce::String (c.right));
        plugin->peakHold[0] = c.left;
        plugin->peakHold[1] = c.right;
        editor->updateMeters();

        EXPECT_NEAR (editor->levelMeterLeft->level, c.leftLevel, 1e-4);
        EXPECT_NEAR (editor->levelMeterRight->level, c.rightLevel, 1e-4);
        EXPECT_EQ (editor->clipIndicatorLeft->isLit, c.leftClip);
        EXPECT_EQ (editor->clipIndicatorRight->isLit, c.rightClip);
        // Reading the peaks sets each channel back to -1, so the next update sees no new peak
        // unless the processor writes one.
        EXPECT_EQ (plugin->peakHold[0].load(), -1.0f);
        EXPECT_EQ (plugin->peakHold[1].load(), -1.0f);
    }
}

TEST_F (EditorRefreshTest, AClickOnEitherClipIndicatorDarkensBoth)
{
    plugin->peakHold[0] = 1.5f;
    plugin->peakHold[1] = 1.5f;
    editor->updateMeters();
    ASSERT_TRUE (editor->clipIndicatorLeft->isLit && editor->clipIndicatorRight->isLit);

    // A click on one indicator clears both at the next update.
    editor->clipIndicatorRight->wasClicked = true;
    editor->updateMeters();
    EXPECT_FALSE (editor->clipIndicatorLeft->isLit);
    EXPECT_FALSE (editor->clipIndicatorRight->isLit);

    // A click on a channel that clips again in the same update is forgotten; the other still counts.
    plugin->peakHold[0] = 1.5f;
    // The left channel clips again in the same update as its click, so it stays lit.
    plugin->peakHold[1] = 0.5f;
    editor->clipIndicatorLeft->wasClicked = true;
    editor->updateMeters();
    EXPECT_TRUE (editor->clipIndicatorLeft->isLit);
    editor->clipIndicatorRight->wasClicked = true;
    // This time the right click wins: both darken even though the left clips again.
    plugin->peakHold[0] = 1.5f;
    editor->updateMeters();
    EXPECT_FALSE (editor->clipIndicatorLeft->isLit);
}

// Without new peaks the meters hold for two block lengths, then fall by the release factor.
TEST_F (EditorRefreshTest, IdleMetersFallAfterTwoBlocks)
{
    struct Case
    {
        double rate;
        int block;
        int updatesHeld;
    };
    // The number of updates the level holds grows with block length: one at 512 samples and 44100
    // Hz, six at 4096 and 48000 Hz; a zero rate and block give two.
    const Case cases[] { { 44100.0, 512, 1 }, { 0.0, 0, 2 }, { 48000.0, 4096, 6 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.block) + " at " + juce::String (c.rate));
        // Rate and block size are set on the processor, so the hold follows the processor's
        // current details.
        plugin->setRateAndBufferSizeDetails (c.rate, c.block);
        plugin->peakHold[0] = plugin->peakHold[1] = 1.0f;
        editor->updateMeters();
        ASSERT_EQ (editor->levelMeterLeft->level, 1.0f);

        for (int i = 0; i < c.updatesHeld; ++i)
            editor->updateMeters();
        EXPECT_EQ (editor->levelMeterLeft->level, 1.0f);

        editor->updateMeters();
        // After the hold, one update multiplies the full level by meterReleaseCoefficient on both
        // channels.
        EXPECT_NEAR (editor->levelMeterLeft->level, JuceEditor::meterReleaseCoefficient, 1e-6);
        EXPECT_NEAR (editor->levelMeterRight->level, JuceEditor::meterReleaseCoefficient, 1e-6);
    }
}

// The host may release the processor on its own thread; the editor empties its meters (and the
// spectrum, while the analyzer is shown) at its next tick on the message thread.
TEST_F (EditorRefreshTest, AReleaseEmptiesTheMetersAtTheNextTick)
{
    for (bool analyzer : { false, true })
    {
        SCOPED_TRACE (analyzer ? "analyzer shown" : "analyzer hidden");
        showAnalyzer (analyzer);
        plugin->peakHold[0] = plugin->peakHold[1] = 0.5f;
        tick();
        // The level after a tick from 0.5 is above 0.5, which shows that the meter had risen and
        // the later drop to 0 comes from the release.
        ASSERT_GT (editor->levelMeterLeft->level, 0.5f);
        const int resets = editor->graph->requests.spectrumResets;

        // releaseResources runs on its own thread and is joined before any checks, so the editor
        // is not ticked while it runs.
        std::thread host ([this] { plugin->releaseResources(); });
        host.join();
        // The release only zeroes peakHold and flags a reset; the meter level itself is left until
        // the next tick.
        EXPECT_GT (editor->levelMeterLeft->level, 0.5f) << "touched off the message thread";
        EXPECT_EQ (plugin->peakHold[0].load(), 0.0f);

        tick();
        EXPECT_EQ (editor->levelMeterLeft->level, 0.0f);
        EXPECT_EQ (editor->levelMeterRight->level, 0.0f);
        // A spectrum reset is requested only when the analyzer is shown.
        EXPECT_EQ (editor->graph->requests.spectrumResets - resets, analyzer ? 1 : 0);

        tick();
        // A second tick asks for no further reset, so one release causes exactly one reset.
        EXPECT_EQ (editor->graph->requests.spectrumResets - resets, analyzer ? 1 : 0) << "one reset per release";
    }
}

TEST_F (EditorRefreshTest, AReleaseBeforeTheEditorOpenedResetsNothingLater)
{
    close();
    // The release happens while no editor exists, so a new editor must not reset its meters
    // because of it.
    plugin->releaseResources();
    open();
    plugin->peakHold[0] = plugin->peakHold[1] = 0.5f;
    tick();
    // The meter rises normally at the first tick, so no reset from before opening was applied.
    EXPECT_GT (editor->levelMeterLeft->level, 0.5f);
}
