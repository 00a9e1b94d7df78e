// Pressing and dragging the Graph's band handles: which band a press takes, and the messages
// each drag sends to the editor.
#include "GraphFixture.h"

namespace
{
using namespace Parameters;

// A Graph of 300 columns and 300 rows: 0 dB at y = 150, 6.25 pixels per display unit.
class GraphMouseTest : public GraphFixture
{
protected:
    // The width of 332 leaves 300 columns right of x = 32, where the frequency axis starts, so
    // column c is at x = 32 + c.
    GraphMouseTest() { graph().setBounds (10, 18, 332, 300); }

    // Drains the queue before returning, so the press's select or zoom message is already logged
    // when the caller checks it.
    void press (juce::Point<int> at)
    {
        graph().mouseDown (mouseEvent (graph(), at.toFloat(), at.toFloat()));
        deliverMessages();
    }

    // Sends no press: the band that moves comes from an earlier press, and from goes into the
    // event along with the target.
    void drag (juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys mods)
    {
        graph().mouseDrag (mouseEvent (graph(), to.toFloat(), from.toFloat(), mods));
        deliverMessages();
    }
};

// Drags read these: no keys move frequency then gain, shift only frequency, ctrl only gain, and
// ctrl with shift the slope.
const auto noKeys = juce::ModifierKeys();
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
} // namespace

// The case (13, 13), about 18.4 pixels off diagonally, still hits, so the reach is 13 pixels along
// each axis rather than a radius.
TEST_F (GraphMouseTest, APressWithinThirteenPixelsOfAHandleCentreTakesThatBand)
{
    setBands ({ { 3, 6, 1000 } });
    const auto centre = graph().handlePosition (3);

    struct Case
    {
        int dx, dy;
        bool hits;
    };
    const Case cases[] { { 0, 0, true },   { 13, 0, true },  { -13, 0, true }, { 0, 13, true },   { 0, -13, true },
                         { 13, 13, true }, { 14, 0, false }, { -14, 0, false }, { 0, 14, false }, { 0, -14, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        messages.clear();
        press (centre + juce::Point<int> (c.dx, c.dy));
        EXPECT_EQ (messages.texts, c.hits ? juce::StringArray ("select band#3") : juce::StringArray());
        EXPECT_EQ (messages.changes, c.hits ? 0 : 1) << "a press beside the handles asks for the next zoom";
    }
}

TEST_F (GraphMouseTest, OverlappingHandlesGoToTheLowerBandAndHiddenHandlesStillTakePresses)
{
    // Band 4 is switched off, so its handle is not drawn; band 2 sits on top of it.
    setBands ({ { 2, 6, 1000 }, { 4, 6, 1000, 1, 1, false } });
    // Equal frequency and gain put both handles on one point; otherwise the press below would not
    // test overlap at all.
    ASSERT_EQ (graph().handlePosition (2), graph().handlePosition (4));

    press (graph().handlePosition (4));
    EXPECT_EQ (messages.texts, juce::StringArray ("select band#2"));

    // Band 4 is now alone and still off, so the press can only land on its hidden handle.
    setBands ({ { 4, -6, 3000, 1, 1, false } });
    messages.clear();
    press (graph().handlePosition (4));
    EXPECT_EQ (messages.texts, juce::StringArray ("select band#4"));
}

TEST_F (GraphMouseTest, DragsSendTheValuesTheirModifierKeysMove)
{
    // The gain cases fit gain = (150 − y) / 6.25 × 1.5 / zoom, with y held to 0..300 and the
    // result to ±18: zoom 4 at y = 100 gives 8 × 0.375 = 3, at y = −40 (held to 0) 24 × 0.375 = 9,
    // and zoom 1 there 36, held to 18. Slope drags start at 0.5, though setBands sets slope 1, and
    // move by −dy / 300 within 0..1: 75 up gives 0.75.
    struct Case
    {
        const char* what;
        int band;
        float zoom;
        // x is held to the axis: left of x = 32 gives 16 Hz, right of the Graph 25 kHz. x = 100 is
        // column 68, so 16 × 10^(68 × 3.1938 / 300) ≈ 84.733 Hz.
        juce::Point<int> to; // the press is on the band's handle
        juce::ModifierKeys mods;
        // An empty list means no message at all, as for ctrl on band 0, which has no gain to move.
        juce::StringArray expected;
    };

    // x = 182 is column 150, half way up the axis: 16 x 10^(3.1938 / 2) Hz.
    const Case cases[] {
        { "no keys: frequency, then gain", 3, 4, { 182, 100 }, noKeys, { "set frequency#3#632.456", "set gain#3#3" } },
        { "shift: frequency only", 3, 4, { 182, 100 }, shift, { "set frequency#3#632.456" } },
        { "ctrl: gain only", 3, 4, { 182, 100 }, ctrl, { "set gain#3#3" } },
        { "ctrl and shift: slope, still", 3, 4, {}, ctrlShift, { "set slope#3#0.5" } },
        { "ctrl and shift: slope, a quarter height up", 3, 4, { 0, -75 }, ctrlShift, { "set slope#3#0.75" } },
        { "ctrl and shift: slope beyond the top", 3, 4, { 0, -400 }, ctrlShift, { "set slope#3#1" } },
        { "ctrl and shift: slope beyond the bottom", 3, 4, { 0, 400 }, ctrlShift, { "set slope#3#0" } },
        { "left of the axis", 1, 4, { -50, 150 }, shift, { "set frequency#1#16" } },
        { "the axis start", 1, 4, { 32, 150 }, shift, { "set frequency#1#16" } },
        { "right of the Graph", 5, 4, { 500, 150 }, shift, { "set frequency#5#25000" } },
        { "above the top at zoom 4", 2, 4, { 100, -40 }, ctrl, { "set gain#2#9" } },
        { "above the top at zoom 1", 2, 1, { 100, -40 }, ctrl, { "set gain#2#18" } },
        { "below the bottom at zoom 1", 2, 1, { 100, 400 }, ctrl, { "set gain#2#-18" } },
        { "zoom 2", 2, 2, { 100, 120 }, ctrl, { "set gain#2#3.6" } },
        { "zoom 0 counts as 1", 2, 0, { 100, 100 }, ctrl, { "set gain#2#12" } },
        { "low cut, no keys: frequency only", 0, 4, { 100, 20 }, noKeys, { "set frequency#0#84.733" } },
        { "low cut, ctrl: nothing", 0, 4, { 100, 20 }, ctrl, {} },
        { "high cut, ctrl and shift: slope", 6, 4, { 0, 75 }, ctrlShift, { "set slope#6#0.25" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Resets every band and the zoom each case, so nothing from an earlier case carries over.
        setBands ({ { c.band, 0, 1000 } }, c.zoom);
        const auto handle = graph().handlePosition (c.band);
        press (handle);
        ASSERT_EQ (messages.texts, juce::StringArray ("select band#" + juce::String (c.band)));

        // Slope drags are relative to the press; the others go to a place on the Graph.
        const bool relative = c.mods.isCtrlDown() && c.mods.isShiftDown();
        messages.clear();
        // The still slope case has to = {}, so it drags back onto the handle itself.
        drag (handle, relative ? handle + c.to : c.to, c.mods);
        EXPECT_EQ (messages.texts, c.expected);
        messages.clear();
    }
}

TEST_F (GraphMouseTest, ADragAfterAPressBesideTheHandlesSendsNothing)
{
    setBands ({ { 3, 0, 1000 } });
    // (300, 20) is far from band 3's handle, which sits on the middle row near x = 201, so the
    // press takes no band.
    press ({ 300, 20 });
    ASSERT_EQ (messages.changes, 1);

    messages.clear();
    drag ({ 300, 20 }, { 200, 100 }, noKeys);
    EXPECT_TRUE (messages.texts.isEmpty());
}

// Handles are drawn only while the mouse is over the Graph and only for bands that are on.
TEST_F (GraphMouseTest, HandlesShowWhileTheMouseIsOverTheGraph)
{
    setBands ({ { 3, 6, 1000 }, { 4, 6, 3000, 1, 1, false } });
    const auto at3 = graph().handlePosition (3), at4 = graph().handlePosition (4);
    // Taken before mouseEnter, so it shows no handles and is the baseline for the pixels below.
    const auto away = graph().createComponentSnapshot (graph().getLocalBounds());

    graph().mouseEnter (mouseEvent (graph()));
    const auto over = graph().createComponentSnapshot (graph().getLocalBounds());
    EXPECT_NE (over.getPixelAt (at3.x, at3.y), away.getPixelAt (at3.x, at3.y)) << "band 3's handle is drawn";
    EXPECT_EQ (over.getPixelAt (at4.x, at4.y), away.getPixelAt (at4.x, at4.y)) << "band 4 is off";

    graph().mouseExit (mouseEvent (graph()));
    const auto left = graph().createComponentSnapshot (graph().getLocalBounds());
    EXPECT_EQ (left.getPixelAt (at3.x, at3.y), away.getPixelAt (at3.x, at3.y));
}
