/*
 * Checks where the editor places its children and how it treats sizes: the default layout pixel by
 * pixel, the band columns and graph at three sizes, the About box centring, the clamping of forced
 * and stored sizes to 600–1024 by 345–590, the child order and names, the look and feel, and PNG
 * snapshots. Each test starts from the fixture's freshly opened editor and changes its size with
 * setSize, which runs the layout. Stored sizes pass through the processor's editorWidth and
 * editorHeight, and through PluginSettings when a new processor is built.
 */
#include "EditorFixture.h"

#include "BrevaneLookAndFeel.h"

#include <vector>

namespace
{
using EditorLayoutTest = EditorFixture;
using Rect = juce::Rectangle<int>;

// One expected placement: the name is streamed into the failure message so a wrong child can be
// identified.
struct Placement
{
    const char* name;
    juce::Component* component;
    Rect bounds;
};

// Compares every listed child's bounds and reports each mismatch separately, so one bad placement
// does not hide the others.
void expectPlacements (const std::vector<Placement>& placements)
{
    for (const auto& p : placements)
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.name;
}

// Holds a window size and the left edge of each band's column at that size; the per-control x
// positions are derived from these with fixed offsets in BandColumnsAndTheGraphFollowTheSize.
struct BandColumns
{
    int width, height;
    std::array<int, Parameters::numBands> columns;
};

// The band columns the window's layout gives at its smallest, default and largest sizes.
const BandColumns bandColumnCases[] {
    { 600, 345, { 42, 98, 153, 210, 265, 320, 376 } },
    { 642, 370, { 46, 107, 168, 230, 290, 351, 412 } },
    { 1024, 590, { 82, 192, 301, 412, 520, 629, 739 } },
};
} // namespace

// The asserts on the size come first, because every rectangle below is only valid at 642 x 370.
TEST_F (EditorLayoutTest, OpensAtTheDefaultSizeWithEveryChildWhereTheLayoutPutsIt)
{
    ASSERT_EQ (editor->getBounds().getWidth(), 642);
    ASSERT_EQ (editor->getBounds().getHeight(), 370);
    auto& e = *editor;

    // Pairs that share a rectangle are expected to overlap: bwSlider and slopeSlider, and their up
    // and down buttons, sit in the same row, and TheSelectedBandDecidesWhichControlsShow checks
    // that only one set is visible at a time.
    expectPlacements ({
        { "levelMeterLeft", e.levelMeterLeft.get(), { 600, 112, 6, 223 } },
        { "levelMeterRight", e.levelMeterRight.get(), { 609, 112, 6, 223 } },
        { "meterLabelMinus60", e.meterLabelMinus60.get(), { 576, 325, 24, 16 } },
        { "meterLabel0", e.meterLabel0.get(), { 576, 105, 24, 16 } },
        { "meterLabelMinus40", e.meterLabelMinus40.get(), { 576, 253, 24, 16 } },
        { "meterLabelMinus20", e.meterLabelMinus20.get(), { 576, 179, 24, 16 } },
        { "outputGainLabel", e.outputGainLabel.get(), { 542, 336, 32, 16 } },
        { "outLabel", e.outLabel.get(), { 592, 336, 32, 16 } },
        { "gainLabel", e.gainLabel.get(), { 2, 274, 46, 16 } },
        { "freqLabel", e.freqLabel.get(), { 2, 298, 46, 16 } },
        { "bwLabel", e.bwLabel.get(), { 2, 322, 46, 16 } },
        { "onOffLabel", e.onOffLabel.get(), { 2, 207, 46, 16 } },
        { "selectLabel", e.selectLabel.get(), { 2, 233, 46, 16 } },
        { "freqSlider", e.freqSlider.get(), { 56, 298, 358, 20 } },
        { "gainSlider", e.gainSlider.get(), { 56, 274, 358, 20 } },
        { "bwSlider", e.bwSlider.get(), { 56, 322, 358, 20 } },
        { "slopeSlider", e.slopeSlider.get(), { 56, 322, 358, 20 } },
        { "filterButtons[0]", e.filterButtons[0].get(), { 56, 207, 32, 18 } },
        { "filterButtons[5]", e.filterButtons[5].get(), { 361, 207, 32, 18 } },
        { "filterButtons[6]", e.filterButtons[6].get(), { 422, 207, 34, 17 } },
        { "outputSlider", e.outputSlider.get(), { 536, 88, 42, 250 } },
        { "bypassButton", e.bypassButton.get(), { 571, 43, 61, 18 } },
        { "graph", e.graph.get(), { 10, 18, 482, 174 } },
        { "settingsButton", e.settingsButton.get(), { 509, 43, 61, 18 } },
        { "abButton", e.abButton.get(), { 571, 18, 61, 18 } },
        { "bandSelectButtons[0]", e.bandSelectButtons[0].get(), { 62, 227, 20, 20 } },
        { "bandSelectLabels[0]", e.bandSelectLabels[0].get(), { 63, 244, 17, 16 } },
        { "clipIndicatorLeft", e.clipIndicatorLeft.get(), { 600, 88, 6, 20 } },
        { "clipIndicatorRight", e.clipIndicatorRight.get(), { 609, 88, 6, 20 } },
        { "gainUpButton", e.gainUpButton.get(), { 436, 274, 16, 20 } },
        { "gainDownButton", e.gainDownButton.get(), { 419, 274, 16, 20 } },
        { "freqUpButton", e.freqUpButton.get(), { 436, 298, 16, 20 } },
        { "freqDownButton", e.freqDownButton.get(), { 419, 298, 16, 20 } },
        { "bwUpButton", e.bwUpButton.get(), { 436, 322, 16, 20 } },
        { "bwDownButton", e.bwDownButton.get(), { 419, 322, 16, 20 } },
        { "slopeUpButton", e.slopeUpButton.get(), { 436, 322, 16, 20 } },
        { "slopeDownButton", e.slopeDownButton.get(), { 419, 322, 16, 20 } },
        { "modeButton", e.modeButton.get(), { 509, 18, 61, 18 } },
        { "resizeCorner", e.resizeCorner.get(), { 626, 354, 16, 16 } },
    });
}

// At each size the graph is expected to be (w - 160) x (h - 196) at (10, 18); at 642 x 370 that
// gives 482 x 174, matching the default test.
TEST_F (EditorLayoutTest, BandColumnsAndTheGraphFollowTheSize)
{
    for (const auto& c : bandColumnCases)
    {
        // setSize triggers the layout, so no explicit resized call is needed before reading
        // bounds.
        editor->setSize (c.width, c.height);
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));

        EXPECT_EQ (editor->graph->getBounds(), Rect (10, 18, c.width - 160, c.height - 196));
        for (size_t band = 0; band < c.columns.size(); ++band)
        {
            // Filter buttons start 10 pixels into their column: column 0 at 46 puts
            // filterButtons[0] at 56, and column 5 at 351 puts filterButtons[5] at 361, as in the
            // default test.
            EXPECT_EQ (editor->filterButtons[band]->getX(), c.columns[band] + 10) << band;
            // The select buttons are 16 in and their labels 17 in: 46 + 16 = 62 and 46 + 17 = 63
            // at the default size.
            EXPECT_EQ (editor->bandSelectButtons[band]->getX(), c.columns[band] + 16) << band;
            EXPECT_EQ (editor->bandSelectLabels[band]->getX(), c.columns[band] + 17) << band;
        }

        // Nothing but the hidden About box reaches outside the window.
        for (auto* child : editor->getChildren())
            if (child != editor->aboutDialog.get())
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds()))
                    << child->getName() << " at " << child->getBounds().toString();
    }
}

// At 600 x 345 the graph is 600 - 160 = 440 wide and 345 - 196 = 149 high; the meter and its scale
// labels shrink with it.
TEST_F (EditorLayoutTest, MeterScaleLabelsAtTheSmallestSize)
{
    editor->setSize (600, 345);
    EXPECT_EQ (editor->graph->getBounds(), Rect (10, 18, 440, 149));
    EXPECT_EQ (editor->meterLabelMinus40->getY(), 237);
    EXPECT_EQ (editor->meterLabelMinus20->getY(), 171);
    EXPECT_EQ (editor->levelMeterLeft->getHeight(), 198);
}

// Centred by the size it had before, then given 680 x 282: the first layout centres the
// constructor's 640-pixel box, every later one the 680-pixel box.
TEST_F (EditorLayoutTest, TheAboutBoxIsCentredByItsPreviousWidth)
{
    // The first layout centres the constructor's 640-pixel box: (642 - 640) / 2 = 1 across, and
    // (370 - 282) / 2 = 44 down.
    EXPECT_EQ (editor->aboutDialog->getBounds(), Rect (1, 44, 680, 282));
    EXPECT_FALSE (editor->aboutDialog->isVisible());

    // A second layout now centres the 680-pixel box: (642 - 680) / 2 = -19.
    editor->resized();
    EXPECT_EQ (editor->aboutDialog->getBounds(), Rect (-19, 44, 680, 282));

    editor->setSize (600, 345);
    // At 600 x 345: (600 - 680) / 2 = -40 across, and (345 - 282) / 2 = 31.5, which lands on 31
    // down.
    EXPECT_EQ (editor->aboutDialog->getBounds(), Rect (-40, 31, 680, 282));
}

TEST_F (EditorLayoutTest, EverySizeIsWrittenBackToTheProcessor)
{
    editor->setSize (800, 500);
    // The size is expected in the processor's atomics straight after setSize, without a tick or a
    // close.
    EXPECT_EQ (plugin->editorWidth.load(), 800);
    EXPECT_EQ (plugin->editorHeight.load(), 500);

    // A new editor from the same processor takes its size from those atomics.
    close();
    open();
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 500);
}

// A host may force any size on the window; the layout and the stored size stay within the limits.
TEST_F (EditorLayoutTest, AForcedSizeOutsideTheLimitsIsLaidOutAndKeptWithinThem)
{
    struct Case
    {
        int width, height, laidOutWidth, laidOutHeight;
    };
    // Each dimension is clamped on its own: 700 x 100 keeps the width and lifts only the height to
    // 345.
    const Case cases[] {
        { 0, 0, 600, 345 },     { 192, 196, 600, 345 },  { 599, 344, 600, 345 },
        { 1025, 591, 1024, 590 }, { 4000, 3000, 1024, 590 }, { 700, 100, 700, 345 },
    };

    for (const auto& c : cases)
    {
        editor->setSize (c.width, c.height);
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        // The layout uses the clamped size, so the graph and corner follow laidOutWidth and
        // laidOutHeight, not the forced numbers.
        EXPECT_EQ (editor->graph->getBounds(), Rect (10, 18, c.laidOutWidth - 160, c.laidOutHeight - 196));
        EXPECT_EQ (editor->resizeCorner->getBounds(), Rect (c.laidOutWidth - 16, c.laidOutHeight - 16, 16, 16));
        EXPECT_EQ (plugin->editorWidth.load(), c.laidOutWidth);
        EXPECT_EQ (plugin->editorHeight.load(), c.laidOutHeight);
    }
}

TEST_F (EditorLayoutTest, StoredSizesOpenTheEditorWithinTheLimits)
{
    struct Case
    {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight;
    };
    // Zero, negative, unparsable and empty strings all open at the minimum; too large opens at the
    // maximum; values within the limits are kept.
    const Case cases[] {
        { "0", "0", 600, 345 },         { "-640", "-1", 600, 345 }, { "garbage", "", 600, 345 },
        { "99999", "99999", 1024, 590 }, { "700", "400", 700, 400 },
    };

    for (const auto& c : cases)
    {
        // The editor must close before the processor is destroyed, and the settings are written
        // before a new processor is built, because that is when they are read.
        close();
        plugin.reset();
        PluginSettings::setValue (PluginSettings::editorWidth, c.width);
        PluginSettings::setValue (PluginSettings::editorHeight, c.height);
        plugin = std::make_unique<JucePlugin>();
        open();
        EXPECT_EQ (editor->getWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ (editor->getHeight(), c.expectedHeight) << c.height;
    }
}

TEST_F (EditorLayoutTest, TheResizeCornerKeepsTheLimits)
{
    auto& limits = editor->sizeConstrainer;
    EXPECT_EQ (limits.getMinimumWidth(), 600);
    EXPECT_EQ (limits.getMinimumHeight(), 345);
    EXPECT_EQ (limits.getMaximumWidth(), 1024);
    EXPECT_EQ (limits.getMaximumHeight(), 590);
    EXPECT_TRUE (editor->resizeCorner->isVisible());
    // The resize corner works through sizeConstrainer, while isResizable stays false.
    EXPECT_FALSE (editor->isResizable()) << "hosts are not offered to resize it";
}

// The children are stacked in creation order, each under its designer-style name.
TEST_F (EditorLayoutTest, TheControlsAreCreatedInOrderWithTheirNames)
{
    // The list is built to match creation order: two meters, eleven labels, four named sliders,
    // seven components, then the output row, seven band pairs, two components and nine buttons,
    // totalling 54.
    std::vector<juce::String> expected { "new component", "new component" };
    expected.insert (expected.end(), 11, "new label");
    expected.insert (expected.end(), { "Freq", "Gain", "BW", "Slope" });
    expected.insert (expected.end(), 7, "new component");
    expected.insert (expected.end(), { "Output", "new button", "new component", "new button", "new button" });
    for (int band = 0; band < Parameters::numBands; ++band)
        expected.insert (expected.end(), { "new toggle button", "new label" });
    expected.insert (expected.end(), 2, "new component");
    expected.insert (expected.end(), 9, "new button");
    ASSERT_EQ (expected.size(), 54u);

    // The tooltip window is a hidden child too, drawn in front of whatever it explains.
    auto children = editor->getChildren();
    // The tooltip window is removed first, so the remaining indices line up with the expected
    // list.
    EXPECT_TRUE (children.removeFirstMatchingValue (&editor->tooltipWindow) >= 0);
    // Beyond the 54 controls, index 54 is the resize corner and index 55 is the About box.
    ASSERT_EQ (children.size(), 56) << "54 controls, the resize corner and the About box";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (children[(int) i]->getName(), expected[i]) << "child " << i;

    EXPECT_EQ (children[0], editor->levelMeterLeft.get());
    // Index 26 follows two meters, eleven labels, four sliders, seven components, Output and one
    // button.
    EXPECT_EQ (children[26], editor->graph.get());
    EXPECT_EQ (children[53], editor->modeButton.get());
    // Being last among the children puts the About box in front of everything else.
    EXPECT_EQ (children[55], editor->aboutDialog.get()) << "the About box stays in front";
}

TEST_F (EditorLayoutTest, OpeningInstallsThePluginsLookAndFeel)
{
    // The editor is closed before another look and feel becomes the default, so that opening a new
    // editor has to install the plugin's own again.
    close();
    juce::LookAndFeel_V4 other;
    juce::LookAndFeel::setDefaultLookAndFeel (&other);
    open();

    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), BrevaneLookAndFeel::getInstance());
    // A child control picks up the same singleton, not only the default setting.
    EXPECT_EQ (&editor->gainSlider->getLookAndFeel(), BrevaneLookAndFeel::getInstance());
}

// For people to look at: the whole window at its smallest, default and largest sizes.
TEST_F (EditorLayoutTest, SnapshotsAtThreeSizes)
{
    // The folder comes from a build-time definition; createDirectory also succeeds when the folder
    // already exists.
    const auto folder = juce::File (CORVELLE_SNAPSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& c : bandColumnCases)
    {
        editor->setSize (c.width, c.height);
        // A tick first, so the snapshot shows the refreshed controls rather than the state from
        // construction.
        tick();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), c.width);
        ASSERT_EQ (image.getHeight(), c.height);

        const auto file = folder.getChildFile ("editor-" + juce::String (c.width) + "x" + juce::String (c.height) + ".png");
        // The old file is deleted first because juce::FileOutputStream appends to an existing
        // file.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        // Flushing before getSize makes sure the bytes are on disk while the stream is still open.
        stream.flush();
        EXPECT_GT (file.getSize(), 0);
    }
}
