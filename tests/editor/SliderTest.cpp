/*
 * Checks the editor's sliders, which keep a normalised value from 0 to 1 and show and parse it in
 * display units. The Sliders fixture builds them with their unit ranges and the same snapping
 * intervals as the editor. The tests feed in values, typed text, wheel events and frequency steps,
 * and compare the resulting value, the text shown and the number of listener calls. valueForHz and
 * hzForValue restate the frequency mapping, so the tables can be written in hertz.
 */
#include "ControlEvents.h"

#include "../../source/editor/BWSlider.h"
#include "../../source/editor/FreqSlider.h"
#include "../../source/editor/GainSlider.h"
#include "../../source/editor/SlopeSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The five sliders as the editor sets them up.
struct Sliders
{
    // Each constructor takes a name and a minimum and maximum in display units. The setRange calls
    // below then put each underlying slider on 0 to 1.
    FreqSlider freq { "Freq", 16.0, 20000.0 };
    GainSlider gain { "Gain", -12.0, 12.0 };
    BWSlider bw { "BW", 0.1, 4.0 };
    SlopeSlider slope { "Slope", 6.0, 48.0 };
    GainSlider output { "Output", -18.0, 18.0 };

    Sliders()
    {
        // The intervals are: Freq continuous; Gain 1/240, which is 0.1 dB over its 24 dB span; BW
        // 1/39, which is 0.1 octave over 3.9; Slope 1/3, which gives four stops; Output 1/240,
        // which is 0.15 dB over 36.
        freq.setRange (0.0, 1.0, 0.0);
        gain.setRange (0.0, 1.0, 1.0 / 240.0);
        bw.setRange (0.0, 1.0, 1.0 / 39.0);
        slope.setRange (0.0, 1.0, 1.0 / 3.0);
        output.setRange (0.0, 1.0, 1.0 / 240.0);
    }

    juce::Slider& byName (const juce::String& name)
    {
        // The lookup is by component name, and an unknown name throws, so a misspelt table entry
        // fails loudly.
        for (juce::Slider* s : { (juce::Slider*) &freq, (juce::Slider*) &gain, (juce::Slider*) &bw,
                                 (juce::Slider*) &slope, (juce::Slider*) &output })
            if (s->getName() == name)
                return *s;
        throw std::invalid_argument (name.toStdString());
    }
};

// Because 16 × 1250 = 20000, 16 Hz maps to 0 and 20 kHz maps to 1. For example, 1500 Hz maps to
// log10(93.75) / log10(1250) ≈ 0.637.
double valueForHz (double hz) { return std::log10 (hz / 16.0) / std::log10 (1250.0); }
double hzForValue (double value) { return 16.0 * std::pow (10.0, value * std::log10 (1250.0)); }

struct CountingListener : juce::Slider::Listener
{
    int calls = 0;
    // Counts every value-change notification, so a test can tell one notification from none or
    // several.
    void sliderValueChanged (juce::Slider*) override { ++calls; }
};
} // namespace

TEST (SliderText, ShowsEachSliderInItsUnits)
{
    Sliders sliders;
    const struct
    {
        const char* slider;
        double value;
        const char* text;
    } cases[] = {
        { "Freq", 0.0, "16 Hz" },
        { "Freq", valueForHz (999.6), "1000 Hz" }, // the kHz threshold is tested before rounding
        { "Freq", valueForHz (1000.0), "1.0 kHz" },
        { "Freq", valueForHz (1500.0), "1.5 kHz" },
        { "Freq", 1.0, "20.0 kHz" },
        { "Gain", 0.0, "-12.0 dB" },
        { "Gain", 0.5, "0.0 dB" },
        { "Gain", 1.0, "12.0 dB" },
        { "Output", 0.0, "-18.0 dB" },
        { "Output", 0.75, "9.0 dB" },
        { "BW", 0.0, "0.1 Oct" },
        { "BW", 0.5, "2.0 Oct" }, // 2.05 as a double sits just below the half
        { "BW", 1.0, "4.0 Oct" },
        { "Slope", 0.0, "6.0 dB" },
        { "Slope", 1.0 / 3.0, "12.0 dB" },
        { "Slope", 2.0 / 3.0, "24.0 dB" },
        { "Slope", 1.0, "48.0 dB" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (sliders.byName (c.slider).getTextFromValue (c.value), juce::String (c.text))
            << c.slider << " at " << c.value;
}

TEST (SliderText, ParsesTypedTextClampedAndNeverNonFinite)
{
    Sliders sliders;
    const struct
    {
        const char* slider;
        const char* text;
        double value;
        // Clamped and fallback results must be exact, so their tolerance is 0.
        double tolerance;
    } cases[] = {
        { "Freq", "440", valueForHz (440.0), 1e-12 },
        { "Freq", "1k5", valueForHz (1500.0), 1e-12 },
        { "Freq", "1K5", valueForHz (1500.0), 1e-12 },
        { "Freq", "1.5k", valueForHz (1500.0), 1e-12 },
        { "Freq", "1.5 kHz", valueForHz (1500.0), 1e-12 },
        { "Freq", "10 kHz", valueForHz (10000.0), 1e-12 },
        { "Freq", "2k25", valueForHz (4500.0), 1e-12 }, // the part after the letter counts in hundreds
        { "Freq", "k5", 0.0, 0.0 },                     // letter first: a plain number, 0
        { "Freq", "1k5k", 0.0, 0.0 },                   // two letters: a plain number, 1
        { "Freq", "50000", 1.0, 1e-12 },
        { "Freq", "hello", 0.0, 0.0 },
        { "Freq", "", 0.0, 0.0 },
        { "Freq", "nan", 0.0, 0.0 },
        { "Freq", "inf", 0.0, 0.0 },
        { "Freq", "1e400", 0.0, 0.0 },
        { "Freq", "1e308k-1e308", 0.0, 0.0 }, // halves overflow to inf - inf
        { "Gain", "20", 1.0, 0.0 },
        { "Gain", "3 dB", 0.625, 1e-12 },
        { "Gain", "-12", 0.0, 0.0 },
        { "Gain", "no number", 0.5, 0.0 },
        { "Gain", "nan", 0.5, 0.0 },
        { "Gain", "-inf", 0.5, 0.0 },
        { "Output", "-30", 0.0, 0.0 },
        { "Output", "9", 0.75, 1e-12 },
        { "BW", "2.05", 0.5, 1e-12 },
        { "BW", "9 Oct", 1.0, 0.0 },
        { "BW", "x", 0.0, 0.0 },
        { "BW", "inf", 0.0, 0.0 },
        { "Slope", "6", 0.0, 1e-6 },
        { "Slope", "12", 1.0 / 3.0, 1e-6 },
        { "Slope", "20", 0.58140, 5e-5 }, // the fast logarithm; the exact one gives 0.5789
        { "Slope", "9", 0.19574, 5e-5 },  // exact: 0.19499
        { "Slope", "48", 1.0, 1e-6 },
        { "Slope", "100", 1.0, 1e-6 },
        { "Slope", "0", 0.0, 1e-6 },
        { "Slope", "nan", 0.0, 1e-6 },
    };

    for (const auto& c : cases)
    {
        const double value = sliders.byName (c.slider).getValueFromText (c.text);
        EXPECT_NEAR (value, c.value, c.tolerance) << c.slider << " reading \"" << c.text << "\"";
    }
}

// Typed text goes through getValueFromText and is then snapped to the interval. Slope 20 reads as
// 0.5814 and snaps to 2/3 (24 dB), and 9 reads as 0.1957 and snaps to 1/3.
TEST (SliderText, TypedTextSnapsToTheIntervalAndTheBoxShowsTheResult)
{
    Sliders sliders;
    const struct
    {
        const char* slider;
        const char* typed;
        double value;
        const char* shown;
    } cases[] = {
        { "Slope", "20", 2.0 / 3.0, "24.0 dB" },
        { "Slope", "9", 1.0 / 3.0, "12.0 dB" },
        { "Gain", "nan", 0.5, "0.0 dB" },
        { "Gain", "3.04", 0.625, "3.0 dB" },
        { "Freq", "inf", 0.0, "16 Hz" },
        { "Freq", "1k5", valueForHz (1500.0), "1.5 kHz" },
    };

    for (const auto& c : cases)
    {
        auto& slider = sliders.byName (c.slider);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 16);
        // Every case starts at 0.9, away from each expected result, so the typed text always
        // changes the value and should fire exactly one notification.
        slider.setValue (0.9, juce::dontSendNotification);
        CountingListener listener;
        slider.addListener (&listener);

        // Typing into the box: the text box is the slider's one label child.
        auto* box = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
        ASSERT_NE (box, nullptr);
        // The synchronous notification lets the slider take in the new text before the checks
        // below run.
        box->setText (c.typed, juce::sendNotificationSync);

        EXPECT_NEAR (slider.getValue(), c.value, 1e-12) << c.slider << " typed \"" << c.typed << "\"";
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), juce::String (c.shown));
        EXPECT_EQ (listener.calls, 1);
        slider.removeListener (&listener);
    }
}

TEST (SliderWheel, StepsByTheSharedRuleAndNotifiesAtOnce)
{
    const double gainStep = 1.0 / 240.0, bwStep = 1.0 / 39.0;
    const struct
    {
        const char* slider;
        double start;
        float deltaX, deltaY;
        bool shift, reversed;
        double expected;
    } cases[] = {
        { "Gain", 0.5, 0.0f, 0.1f, false, false, 124 * gainStep },  // 0.015 up, snapped
        { "Gain", 0.5, 0.0f, 0.01f, false, false, 121 * gainStep }, // at least one interval
        { "Gain", 0.5, 0.0f, -0.01f, false, false, 119 * gainStep },
        { "Gain", 0.5, 0.1f, 0.5f, false, false, 116 * gainStep },  // any horizontal movement wins, negated
        { "Gain", 0.5, 0.0f, 0.1f, false, true, 124 * gainStep },   // the reversed flag is ignored
        { "Gain", 0.5, 0.0f, 0.01f, true, false, 0.5 },             // Shift: a tenth of an interval snaps back
        { "Gain", 0.5, 0.0f, 1.0f, true, false, 124 * gainStep },   // Shift: 0.15 x 0.1
        { "Gain", 1.0, 0.0f, 0.5f, false, false, 1.0 },             // at the end of the range
        { "Output", 0.0, 0.0f, -1.0f, false, false, 0.0 },
        { "Freq", 0.5, 0.0f, 0.1f, false, false, 0.515 },           // continuous
        { "Freq", 0.5, 0.0f, 0.1f, true, false, 0.5015 },
        { "BW", 20 * bwStep, 0.0f, 0.1f, false, false, 21 * bwStep },
        { "BW", 20 * bwStep, 0.0f, 0.1f, true, false, 20 * bwStep }, // a quarter interval snaps back
        { "BW", 20 * bwStep, 0.0f, 2.0f, true, false, 23 * bwStep }, // 0.3 x 0.25 = 2.9 intervals
    };

    for (const auto& c : cases)
    {
        Sliders sliders;
        auto& slider = sliders.byName (c.slider);
        // dontSendNotification keeps the starting value from reaching the listener, which is added
        // only afterwards.
        slider.setValue (c.start, juce::dontSendNotification);
        CountingListener listener;
        slider.addListener (&listener);

        const auto mods = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        slider.mouseWheelMove (mouseEventAt (slider, mods), wheelDetails (c.deltaX, c.deltaY, c.reversed));

        EXPECT_NEAR (slider.getValue(), c.expected, 1e-6)
            << c.slider << " from " << c.start << " by (" << c.deltaX << ", " << c.deltaY << ")"
            << (c.shift ? " with Shift" : "");
        // A notification is expected only when the wheel actually changes the value; at the end of
        // the range, or when the move snaps back, there is none.
        EXPECT_EQ (listener.calls, c.expected != c.start ? 1 : 0);
        slider.removeListener (&listener);
    }
}

TEST (SliderWheel, DisabledOrHeldSliderDoesNotMoveAndOnlyDisabledPassesTheEventUp)
{
    struct WheelCatcher : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    };

    Sliders sliders;
    WheelCatcher parent;
    parent.addAndMakeVisible (sliders.gain);
    sliders.gain.setValue (0.5, juce::dontSendNotification);

    // leftButtonModifier makes the event look as if a mouse button is held, which must freeze the
    // slider and swallow the event.
    sliders.gain.mouseWheelMove (mouseEventAt (sliders.gain, juce::ModifierKeys::leftButtonModifier),
                                 wheelDetails (0.0f, 0.5f));
    EXPECT_EQ (sliders.gain.getValue(), 0.5);
    EXPECT_EQ (parent.wheels, 0);

    sliders.gain.setEnabled (false);
    sliders.gain.mouseWheelMove (mouseEventAt (sliders.gain), wheelDetails (0.0f, 0.5f));
    EXPECT_EQ (sliders.gain.getValue(), 0.5);
    // A disabled slider hands the wheel event to its parent, so exactly one event arrives there.
    EXPECT_EQ (parent.wheels, 1);
    parent.removeChildComponent (&sliders.gain);
}

TEST (SliderWheel, SlopeKeepsJuceWheelWhichHonoursReversal)
{
    Sliders sliders;
    sliders.slope.setValue (1.0 / 3.0, juce::dontSendNotification);
    sliders.slope.mouseWheelMove (mouseEventAt (sliders.slope), wheelDetails (0.0f, 0.1f, true));
    // With JUCE's own wheel handling, the reversed flag turns an upward movement into a step down
    // from the 1/3 stop to 0.
    EXPECT_NEAR (sliders.slope.getValue(), 0.0, 1e-12);
}

TEST (FreqSliderStep, StepDependsOnTheFrequencyBeforeTheMoveAndStopsAtTheEnds)
{
    const struct
    {
        double from;
        bool up;
        double to;
    } cases[] = {
        { 50.0, true, 51.0 },   { 99.5, true, 100.5 },   { 100.0, true, 110.0 },  { 100.0, false, 90.0 },
        { 999.0, true, 1009.0 }, { 1000.0, false, 900.0 }, { 19950.0, true, 20000.0 }, { 20000.0, true, 20000.0 },
        { 16.0, false, 16.0 },  { 16.5, false, 16.0 },
    };

    for (const auto& c : cases)
    {
        Sliders sliders;
        sliders.freq.setValue (valueForHz (c.from), juce::dontSendNotification);
        CountingListener listener;
        sliders.freq.addListener (&listener);

        sliders.freq.stepFrequency (c.up);

        // A relative tolerance is used because the round trip through the logarithm loses more
        // absolute precision at high frequencies.
        EXPECT_NEAR (hzForValue (sliders.freq.getValue()), c.to, c.to * 1e-9) << c.from << (c.up ? " up" : " down");
        EXPECT_GE (sliders.freq.getValue(), 0.0);
        EXPECT_LE (sliders.freq.getValue(), 1.0);
        EXPECT_EQ (listener.calls, c.from != c.to ? 1 : 0);
        sliders.freq.removeListener (&listener);
    }
}
