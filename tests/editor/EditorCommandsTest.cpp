/*
 * Tests that the editor's commands reach the processor's parameters and tell the host, which hears
 * them through the fixture's HostView. Control clicks, slider moves, step buttons, the A/B button,
 * the Graph's zoom clicks and text messages, and the mode menu are each driven directly. The
 * host's record is then compared, in order, with the expected normalised values. Most cases start
 * from reopenFresh, so a fresh processor and editor keep one case's selection or values from
 * leaking into the next. host.take() both returns the changes and empties the record.
 */
#include "CommandFixture.h"

#include <functional>
#include <limits>

namespace
{
using namespace Parameters;
using EditorCommandsTest = CommandFixture;
using Changes = std::vector<HostView::Change>;

// The sizes are checked with ASSERT first, so a length mismatch stops here before the loop reads
// past the shorter list. Values are compared with a tolerance because the host hears normalised
// floats.
void expectChanges (const Changes& actual, const Changes& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ (actual[i].first, expected[i].first) << "change " << i;
        EXPECT_NEAR (actual[i].second, expected[i].second, 1.0e-6f) << "change " << i;
    }
}

// Maps a gain in dB on the -18..18 range onto 0..1. For example, 6.5 dB gives 24.5 / 36, about
// 0.681, and -18 gives 0.
float normalisedGain (float gain) { return (gain + 18.0f) / 36.0f; }
} // namespace

// Every control sets its parameter, with the host told; nothing else is sent.
TEST_F (EditorCommandsTest, EachControlSetsItsParameterWithHostNotification)
{
    struct Case
    {
        const char* what;
        std::function<void (JuceEditor&)> action;
        Changes expected;
    };
    // The selected band is heard as index / 6 over the seven bands, so band 5 (index 4) is 4/6. A
    // fresh editor has band 1 selected, which is why its selector and its switch send no
    // selection.
    const Case cases[] {
        { "bypass on", [] (JuceEditor& e) { click (*e.bypassButton); }, { { bypass, 1.0f } } },
        { "bypass on and off", [] (JuceEditor& e) { click (*e.bypassButton); click (*e.bypassButton); }, { { bypass, 1.0f }, { bypass, 0.0f } } },
        { "band 5's switch: enables it, then selects it", [] (JuceEditor& e) { click (*e.filterButtons[4]); },
          { { ena (4), 1.0f }, { selectedBand, 4.0f / 6.0f } } },
        { "band 1's switch, already selected: only the enable", [] (JuceEditor& e) { click (*e.filterButtons[0]); }, { { ena (0), 1.0f } } },
        { "band 3's selector", [] (JuceEditor& e) { click (*e.bandSelectButtons[2]); }, { { selectedBand, 2.0f / 6.0f } } },
        { "the selector of the selected band", [] (JuceEditor& e) { click (*e.bandSelectButtons[0]); }, {} },
        { "output slider", [] (JuceEditor& e) { e.outputSlider->setValue (0.75, juce::sendNotificationSync); }, { { volGain, 0.75f } } },
        { "gain slider acts on the selector's band", [] (JuceEditor& e) {
              // The toggle is set without notification, so the host hears only the gain of band 4
              // (index 3) and no change of selection.
              e.bandSelectButtons[3]->setToggleState (true, juce::dontSendNotification);
              e.gainSlider->setValue (0.25, juce::sendNotificationSync);
          },
          { { gain (3), 0.25f } } },
        { "frequency slider", [] (JuceEditor& e) { e.freqSlider->setValue (0.4, juce::sendNotificationSync); }, { { freq (0), 0.4f } } },
        { "bandwidth slider", [] (JuceEditor& e) { e.bwSlider->setValue (10.0 / 39.0, juce::sendNotificationSync); }, { { bw (0), 10.0f / 39.0f } } },
        { "slope slider", [] (JuceEditor& e) { e.slopeSlider->setValue (1.0, juce::sendNotificationSync); }, { { slope (0), 1.0f } } },
        { "band sliders with no selector on", [] (JuceEditor& e) {
              // With the only selector switched off, no band is selected, so neither the slider
              // nor the step button may touch any band's parameter.
              e.bandSelectButtons[0]->setToggleState (false, juce::dontSendNotification);
              e.gainSlider->setValue (0.9, juce::sendNotificationSync);
              click (*e.gainUpButton);
          },
          {} },
        { "an unknown slider, and a selector the radio group turns off", [] (JuceEditor& e) {
              // A slider that is not one of the editor's own is ignored.
              juce::Slider other;
              e.sliderValueChanged (&other);
              // A selector reported while its toggle is off sends no selection.
              e.buttonClicked (e.bandSelectButtons[5].get()); // off: as the radio group turns one off
          },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        reopenFresh();
        c.action (*editor);
        expectChanges (host.take(), c.expected);
    }
}

// The step buttons move their slider by one interval, clamped at the ends, and the slider's
// notification sets the selected band's parameter at once.
TEST_F (EditorCommandsTest, StepButtonsMoveTheirSliderAndStopAtTheRangeEnds)
{
    const auto gainOf = [] (JuceEditor& e) -> juce::Slider& { return *e.gainSlider; };
    const auto freqOf = [] (JuceEditor& e) -> juce::Slider& { return *e.freqSlider; };
    const auto bwOf = [] (JuceEditor& e) -> juce::Slider& { return *e.bwSlider; };
    const auto slopeOf = [] (JuceEditor& e) -> juce::Slider& { return *e.slopeSlider; };
    // Position of a frequency on the log slider from 16 Hz up to 16 × 1250 = 20 kHz. For example,
    // 1 kHz gives log10 (62.5) / log10 (1250), about 0.580.
    const auto atHz = [] (double hz) { return std::log10 (hz / 16.0) / std::log10 (1250.0); };

    // Band 3 (index 2) is a bell, band 7 (index 6) a cut; the slope controls serve the cuts.
    struct Step
    {
        const char* what;
        // A pointer to the editor's button member, so one loop can click any of the step buttons.
        std::unique_ptr<juce::TextButton> JuceEditor::*button;
        juce::Slider& (*slider) (JuceEditor&);
        int band;
        double start, expected;
        int parameter; // -1: the host hears nothing
    };
    // The expected steps are 1/240 of the range for gain, 1/39 for bandwidth and 1/3 for slope.
    // The frequency step depends on where the slider stands: 100 Hz near 1 kHz but 1 Hz near 50
    // Hz. At either end of a range the value stays put and nothing is sent.
    const Step steps[] {
        { "gain up from the middle", &JuceEditor::gainUpButton, gainOf, 2, 0.5, 0.5 + 1.0 / 240.0, gain (2) },
        { "gain up at the top", &JuceEditor::gainUpButton, gainOf, 2, 1.0, 1.0, -1 },
        { "gain down at the bottom", &JuceEditor::gainDownButton, gainOf, 2, 0.0, 0.0, -1 },
        { "bandwidth down", &JuceEditor::bwDownButton, bwOf, 2, 10.0 / 39.0, 9.0 / 39.0, bw (2) },
        { "bandwidth up at the top", &JuceEditor::bwUpButton, bwOf, 2, 1.0, 1.0, -1 },
        { "slope up from 12 dB", &JuceEditor::slopeUpButton, slopeOf, 6, 1.0 / 3.0, 2.0 / 3.0, slope (6) },
        { "slope down at 6 dB", &JuceEditor::slopeDownButton, slopeOf, 6, 0.0, 0.0, -1 },
        { "frequency up at 20 kHz", &JuceEditor::freqUpButton, freqOf, 2, 1.0, 1.0, -1 },
        { "frequency down at 16 Hz", &JuceEditor::freqDownButton, freqOf, 2, 0.0, 0.0, -1 },
        { "frequency down from 1 kHz by 100 Hz", &JuceEditor::freqDownButton, freqOf, 2, atHz (1000.0), atHz (900.0), freq (2) },
        { "frequency up from 50 Hz by 1 Hz", &JuceEditor::freqUpButton, freqOf, 2, atHz (50.0), atHz (51.0), freq (2) },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        reopenFresh();
        // Selecting the band and ticking makes the sliders show that band. The selection's own
        // changes are then cleared, so only the step is checked.
        click (*editor->bandSelectButtons[(size_t) s.band]);
        tick();
        host.changes.clear();
        auto& slider = s.slider (*editor);
        // The start is set without notification, so it neither reaches the host nor counts as a
        // change.
        slider.setValue (s.start, juce::dontSendNotification);

        // Dereferences the member pointer on the editor to reach the button under test.
        click (*(editor.get()->*s.button));

        EXPECT_NEAR (slider.getValue(), s.expected, 1.0e-9);
        const auto changes = host.take();
        if (s.parameter < 0)
            EXPECT_TRUE (changes.empty());
        else
            expectChanges (changes, { { s.parameter, (float) s.expected } });
    }
}

TEST_F (EditorCommandsTest, ControlClickOnABCopiesTheLiveValuesIntoBothSetsAndKeepsTheSwitch)
{
    // Live values that differ from the defaults, so copying them into both sets can be seen.
    set (gain (3), 7.0f);
    set (mode, 2.0f);
    host.changes.clear();
    ASSERT_EQ (editor->abButton->getButtonText(), "Set A");

    click (*editor->abButton, juce::ModifierKeys::ctrlModifier);

    // A control-click leaves the switch, its text and the A/B parameter as they were. It only
    // fills both sets.
    EXPECT_FALSE (editor->abButton->getToggleState());
    EXPECT_EQ (editor->abButton->getButtonText(), "Set A");
    EXPECT_FALSE (plugin->abParam->get());
    EXPECT_TRUE (host.take().empty()) << "nothing changes for the host";
    EXPECT_EQ (entries (*plugin->abBufferA), liveValues());
    EXPECT_EQ (entries (*plugin->abBufferB), liveValues());

    tick();
    EXPECT_EQ (editor->abButton->getButtonText(), "Set A");
}

// A plain click stores the live values in the set being left and applies the other one to every
// parameter but the switch; a second click brings the first values back.
TEST_F (EditorCommandsTest, PlainClicksOnABSwapTheLiveValuesWithTheOtherSet)
{
    // Alternating 1 and 0 entries make set A differ from the live values for every parameter.
    for (int i = 0; i < count; ++i)
        if (i != enaAB)
            plugin->abBufferA->set (i, i % 2 == 0 ? 1.0f : 0.0f); // legal for every kind of parameter
    set (gain (1), -5.0f);
    set (resol, 2.0f);
    // These live values should end up in set B once the click leaves it.
    const auto setB = liveValues();
    host.changes.clear();

    click (*editor->abButton);

    EXPECT_TRUE (plugin->abParam->get());
    // The switch is heard first, then every other parameter in index order, each taking set A's
    // entry.
    Changes expected { { enaAB, 1.0f } };
    for (int i = 0; i < count; ++i)
        if (i != enaAB)
            expected.emplace_back (i, plugin->abBufferA->get (i));
    expectChanges (host.take(), expected);

    auto expectedB = setB;
    expectedB[(size_t) enaAB] = 1.0f; // written like the others, never applied
    EXPECT_EQ (entries (*plugin->abBufferB), expectedB);
    for (int i = 0; i < count; ++i)
        if (i != enaAB)
            EXPECT_NEAR (plugin->getParameters()[i]->getValue(), plugin->abBufferA->get (i), 1.0e-6f) << i;

    tick();
    EXPECT_EQ (editor->abButton->getButtonText(), "Set B");

    // The second click swaps back, restoring the values captured as setB.
    click (*editor->abButton);
    EXPECT_FALSE (plugin->abParam->get());
    auto back = liveValues();
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR (back[(size_t) i], setB[(size_t) i], 1.0e-6f) << i;
    tick();
    EXPECT_EQ (editor->abButton->getButtonText(), "Set A");
}

// A set read from a file holds whatever the file said; applied, it never gives a parameter a
// value outside 0..1 or a NaN.
TEST_F (EditorCommandsTest, SetEntriesOutsideTheRangeAreLimitedAndNonFiniteOnesDropped)
{
    // Entries outside 0..1 and non-finite entries, as a file could hold them.
    plugin->abBufferA->set (bypass, 1.5f);
    plugin->abBufferA->set (volGain, -3.0f);
    plugin->abBufferA->set (gain (2), std::numeric_limits<float>::quiet_NaN());
    plugin->abBufferA->set (freq (2), std::numeric_limits<float>::infinity());
    // Gives gain 3 a known value, so the NaN entry can be seen to leave it untouched.
    set (gain (2), 6.0f);
    host.changes.clear();

    click (*editor->abButton);

    // 1.5 is limited to 1, which turns bypass on, and -3 is limited to 0, the bottom of the -18 dB
    // output range.
    EXPECT_TRUE (plugin->bypassParam->get());
    EXPECT_EQ (plugin->volGainParam->get(), -18.0f);
    EXPECT_EQ (plugin->gainParams[2]->get(), 6.0f) << "a NaN entry leaves the parameter as it was";
    // Only the applied value is limited; the stored entry keeps what was read.
    EXPECT_FALSE (std::isfinite (plugin->abBufferA->get (freq (2))));
    for (const auto& [index, value] : host.take())
    {
        EXPECT_NE (index, gain (2));
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << index << ": " << value;
    }
}

// A click beside the band handles cycles the zoom 4, 1, 2, 4; 0 and 3 stay.
TEST_F (EditorCommandsTest, ClicksBesideTheHandlesCycleTheZoom)
{
    std::vector<int> zooms;
    for (int i = 0; i < 4; ++i)
    {
        // A change message from the Graph stands for a click beside the handles. Starting from the
        // fresh zoom of 4, it steps 1, 2, 4 and back to 1. Each step is heard as zoom / 4.
        editor->changeListenerCallback (editor->graph.get());
        zooms.push_back (plugin->resolParam->get());
    }
    EXPECT_EQ (zooms, (std::vector<int> { 1, 2, 4, 1 }));
    expectChanges (host.take(), { { resol, 0.25f }, { resol, 0.5f }, { resol, 1.0f }, { resol, 0.25f } });

    // Zooms 0 and 3 are outside the cycle and are left as they are, with nothing sent.
    for (const int stays : { 0, 3 })
    {
        set (resol, (float) stays);
        host.changes.clear();
        editor->changeListenerCallback (editor->graph.get());
        EXPECT_EQ (plugin->resolParam->get(), stays);
        EXPECT_TRUE (host.take().empty());
    }

    // A change from any other broadcaster is ignored.
    juce::ChangeBroadcaster stranger;
    editor->changeListenerCallback (&stranger);
    EXPECT_TRUE (host.take().empty());
}

TEST_F (EditorCommandsTest, TheGraphsMessagesSetTheirBandsParameter)
{
    struct Case
    {
        const char* message;
        Changes expected;
    };
    // Messages read as a verb, a band and a value separated by '#'. Values are clamped to the
    // parameter's range: 25000 Hz becomes 20 kHz, heard as 1. The geometric middle of 16 Hz and 20
    // kHz, about 565.685 Hz, is heard as 0.5. Depending on the band, "set slope" reaches bw or
    // slope, as listed. Bands outside 0..6, NaN values, missing fields, unknown verbs and the
    // empty message all send nothing.
    const Case cases[] {
        { "select band#6", { { selectedBand, 1.0f } } },
        { "select band#0", {} }, // already selected
        { "set gain#3#6.5", { { gain (3), normalisedGain (6.5f) } } },
        { "set gain#2#-40", { { gain (2), 0.0f } } },
        { "set frequency#0#25000", { { freq (0), 1.0f } } },
        { "set frequency#6#16", { { freq (6), 0.0f } } },
        { "set frequency#4#565.685", { { freq (4), 0.5f } } },
        { "set slope#3#0.25", { { bw (3), 0.25f } } },
        { "set slope#4#1.5", { { bw (4), 1.0f } } },
        { "set slope#1#0.5", { { slope (1), 0.5f } } },
        { "set slope#5#0.5", { { slope (5), 0.5f } } },
        { "set slope#0#0.5", { { bw (0), 0.5f } } },
        { "set slope#6#0", { { bw (6), 0.0f } } },
        { "set gain#3#nan", {} },
        { "set gain#7#1", {} },
        { "select band#-1", {} },
        { "select band#12", {} },
        { "set gain#3", {} },
        { "select band", {} },
        { "move band#3#1", {} },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        reopenFresh();
        editor->actionListenerCallback (c.message);
        expectChanges (host.take(), c.expected);
    }

    reopenFresh();
    // The plain value confirms the clamp to 20 kHz, not only the normalised 1.
    editor->actionListenerCallback ("set frequency#0#25000");
    EXPECT_EQ (plugin->freqParams[0]->get(), 20000.0f);
}

TEST_F (EditorCommandsTest, TheModeMenuTicksTheModeAndSetsTheChosenOne)
{
    // Mode 3 should appear ticked as the fourth item, since item IDs are the mode plus one.
    set (mode, 3.0f);
    host.changes.clear();

    std::vector<std::tuple<int, juce::String, bool>> items;
    const auto menu = editor->createModeMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled);
        items.emplace_back (item.itemID, item.text, item.isTicked);
    }
    EXPECT_EQ (items, (std::vector<std::tuple<int, juce::String, bool>> {
                          { 1, "LR", false }, { 2, "L", false }, { 3, "R", false }, { 4, "M", true }, { 5, "S", false } }));

    // ID 0 is what a dismissed menu reports. ID 5 selects mode 4, heard as 1 at the top of the
    // range.
    editor->chooseMode (0);
    EXPECT_TRUE (host.take().empty()) << "a dismissed menu changes nothing";
    editor->chooseMode (5);
    expectChanges (host.take(), { { mode, 1.0f } });
}
