// The transfer curve, the grid and the handle positions of the Graph.
#include "EngineReference.h"
#include "GraphFixture.h"

#include <complex>

namespace
{
using namespace Parameters;
using GraphCurveTest = GraphFixture;
using Complex = std::complex<double>;

// The display's analog band shapes, in the normalised variable x = j f / f0: high-pass and
// low-pass cuts raised to a power for the steeper slopes, first-order shelves, band-pass bells
// with their bandwidth value as 1/Q.
double bandShape (int band, const EditorValues& v, double f)
{
    const auto b = (size_t) band;
    const Complex x (0.0, f / v.bandFreq[b]);
    const double root2 = std::sqrt (2.0);
    const bool firstOrder = v.bandSlope[b] == 0;
    const double power = v.bandSlope[b] <= 1 ? 1.0 : (v.bandSlope[b] == 2 ? 2.0 : 4.0);

    switch (band)
    {
        case 0: return std::pow (std::abs (firstOrder ? x / (x + 1.0) : x * x / (x * x + root2 * x + 1.0)), power);
        case 1: return std::abs (1.0 / (x + 1.0));
        case 5: return std::abs (x / (x + 1.0));
        case 6: return std::pow (std::abs (firstOrder ? 1.0 / (x + 1.0) : 1.0 / (x * x + root2 * x + 1.0)), power);
        default: return std::abs (v.bandBW[b] * x / (x * x + v.bandBW[b] * x + 1.0));
    }
}

// Inner bands weigh |gain / 18| x 2.5 of their shape; boosts add up to A, cuts to B, and the
// level is A / B between the two cut filters.
double expectedLevel (const EditorValues& v, double f)
{
    double boost = 1.0, cut = 1.0;
    for (int band = 1; band <= 5; ++band)
    {
        const auto b = (size_t) band;
        if (! v.bandEnabled[b])
            continue;
        const double weight = std::abs (v.bandGain[b]) / 18.0 * 2.5 * bandShape (band, v, f);
        (v.bandGain[b] > 0 ? boost : cut) += weight;
    }

    double magnitude = boost / cut;
    for (int band : { 0, 6 })
        if (v.bandEnabled[(size_t) band])
            magnitude *= bandShape (band, v, f);
    return 20.0 * std::log10 (magnitude);
}

const GraphGeometry defaultGraph { 642 - 160, 370 - 196 };
} // namespace

TEST_F (GraphCurveTest, TheCurveShowsTheBandsAsTheDisplayFormulasCombineThem)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Band> bands;
        float zoom;
        std::vector<double> frequencies;
    };
    const Case cases[] {
        { "no band", {}, 4, { 16, 1000, 24000 } },
        { "a bell at 0 gain", { { 3, 0, 1000, 2 } }, 4, { 500, 1000, 2000 } },
        { "a +18 dB bell", { { 3, 18, 1000, 1 } }, 1, { 100, 500, 1000, 2000, 10000 } },
        { "a -18 dB bell", { { 2, -18, 300, 0.5f } }, 2, { 30, 300, 3000 } },
        { "a boost and a cut of weight 1 at one frequency", { { 2, 7.2f, 1000, 1 }, { 4, -7.2f, 1000, 1 } }, 2, { 1000 } },
        { "a low shelf", { { 1, 12, 200 } }, 2, { 20, 200, 2000 } },
        { "a high shelf", { { 5, -9, 5000 } }, 2, { 500, 5000, 20000 } },
        { "low cut 6 dB", { { 0, 0, 1000, 1, 0 } }, 1, { 62.5, 125, 1000, 8000 } },
        { "low cut 12 dB", { { 0, 0, 1000, 1, 1 } }, 1, { 62.5, 125, 1000, 8000 } },
        { "low cut 24 dB", { { 0, 0, 1000, 1, 2 } }, 1, { 62.5, 125, 1000, 8000 } },
        { "low cut 48 dB", { { 0, 0, 1000, 1, 3 } }, 1, { 62.5, 125, 1000, 8000 } },
        { "high cut 6 dB", { { 6, 0, 1000, 1, 0 } }, 1, { 125, 1000, 8000, 16000 } },
        { "high cut 48 dB", { { 6, 0, 1000, 1, 3 } }, 1, { 125, 1000, 8000, 16000 } },
        { "a gain on a cut band changes nothing", { { 0, 12, 100, 1, 1 }, { 6, -12, 10000, 1, 1 } }, 1, { 100, 1000, 10000 } },
        { "every band",
          { { 0, 0, 40, 1, 2 }, { 1, 6, 120 }, { 2, -12, 400, 0.7f }, { 3, 15, 1500, 2 }, { 4, -6, 5000, 0.3f },
            { 5, 9, 9000 }, { 6, 0, 16000, 1, 1 } },
          1, { 20, 40, 120, 400, 1500, 5000, 9000, 16000 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setBands (c.bands, c.zoom);
        ASSERT_EQ (graph().getWidth(), defaultGraph.width);

        for (double f : c.frequencies)
        {
            const int column = defaultGraph.columnNear (f);
            const double shown = defaultGraph.levelAt (graph().curveLine(), column, c.zoom);
            EXPECT_NEAR (shown, expectedLevel (values(), defaultGraph.frequencyOf (column)), 0.01) << f << " Hz";
        }
    }
}

TEST_F (GraphCurveTest, ABellAtFullGainReadsPlusOrMinusTenPointEightDecibelsAtItsCentre)
{
    for (float gain : { 18.0f, -18.0f })
    {
        setBands ({ { 3, gain, 1000, 1 } }, 1);
        // The centre of the column nearest 1 kHz is within a third of a per cent of it.
        const double shown = defaultGraph.levelAt (graph().curveLine(), defaultGraph.columnNear (1000), 1);
        EXPECT_NEAR (shown, gain > 0 ? 10.88 : -10.88, 0.01);
    }
}

// Well below a low cut's corner, or above a high cut's, each octave falls by its slope.
TEST_F (GraphCurveTest, CutsFallBySixTwelveTwentyFourOrFortyEightDecibelsPerOctave)
{
    const double perOctave[] { 6, 12, 24, 48 };
    for (int slopeIndex = 0; slopeIndex < 4; ++slopeIndex)
    {
        SCOPED_TRACE (slopeIndex);
        // The fall in dB per octave from the column nearest `passing` to the one nearest `stopping`,
        // over the distance between the columns' own frequencies.
        const auto fall = [&] (double passing, double stopping) {
            const int from = defaultGraph.columnNear (passing), to = defaultGraph.columnNear (stopping);
            const double octaves = std::abs (std::log2 (defaultGraph.frequencyOf (to) / defaultGraph.frequencyOf (from)));
            return (defaultGraph.levelAt (graph().curveLine(), from, 1) - defaultGraph.levelAt (graph().curveLine(), to, 1)) / octaves;
        };

        setBands ({ { 0, 0, 2000, 1, slopeIndex } }, 1);
        EXPECT_NEAR (fall (80, 40), perOctave[slopeIndex], 0.25) << "low cut";

        setBands ({ { 6, 0, 500, 1, slopeIndex } }, 1);
        EXPECT_NEAR (fall (10000, 20000), perOctave[slopeIndex], 0.25) << "high cut";
    }
}

// Where the display formula and the engine's structure agree (cuts, bells at and far from their
// centres), the drawn level is the level a signal gets through the plug-in at x8 and 48 kHz. The
// levels stay above -60 dB, where the decimation filter's images do not yet blur the measurement.
TEST_F (GraphCurveTest, TheCurveShowsWhatTheEngineDoesAt100Hz1kHzAnd10kHz)
{
    constexpr double sampleRate = 48000.0;
    struct Case
    {
        const char* what;
        std::initializer_list<Band> bands;
    };
    const Case cases[] {
        { "bells boosting at each frequency",
          { { 2, 12, 100, 0.2f }, { 3, 18, 1000, 0.2f }, { 4, 9, 10000, 0.2f } } },
        { "one narrow bell", { { 3, 15, 1000, 0.1f } } },
        { "a low cut at 48 dB and a high cut at 12 dB", { { 0, 0, 150, 1, 3 }, { 6, 0, 4000, 1, 1 } } },
        { "a low cut at 6 dB and a high cut at 24 dB", { { 0, 0, 100, 1, 0 }, { 6, 0, 10000, 1, 2 } } },
        { "cuts and a boost between them", { { 0, 0, 30, 1, 2 }, { 3, 12, 1000, 0.15f }, { 6, 0, 15000, 1, 1 } } },
        { "a boost and a cut at one frequency", { { 2, 12, 1000, 0.2f }, { 3, -18, 1000, 0.2f } } },
    };

    set (upsampling, 3.0f);
    plugin->enableAllBuses();
    plugin->setRateAndBufferSizeDetails (sampleRate, 4096);
    plugin->prepareToPlay (sampleRate, 4096);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setBands (c.bands, 1);
        plugin->prepareToPlay (sampleRate, 4096); // the new settings at rest, no ramps

        juce::AudioBuffer<double> buffer (2, 16384);
        buffer.clear();
        buffer.setSample (0, 0, 1.0);
        buffer.setSample (1, 0, 1.0);
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += 4096)
        {
            juce::AudioBuffer<double> block (buffer.getArrayOfWritePointers(), 2, start, 4096);
            plugin->processBlock (block, midi);
        }
        const std::vector<double> response (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());

        for (double f : { 100.0, 1000.0, 10000.0 })
        {
            const int column = defaultGraph.columnNear (f);
            const double at = defaultGraph.frequencyOf (column);
            const double measured = Reference::dB (Reference::measuredResponse (response, (Reference::Real) (Reference::twoPi * at / sampleRate)));
            EXPECT_NEAR (defaultGraph.levelAt (graph().curveLine(), column, 1), measured, 0.5) << f << " Hz";
        }
    }
}

TEST_F (GraphCurveTest, EachProcessingModeDrawsTheCurveInItsColour)
{
    const juce::uint32 colours[] { 0xFFF04A6E, 0xFF6AC8FA, 0xFFD377DD, 0xFFE8DD89, 0xFF89E8AD };
    setBands ({});

    for (int m = 0; m < numModes; ++m)
    {
        SCOPED_TRACE (m);
        set (mode, (float) m);
        tick();

        // The flat curve's 2-pixel line covers the row above the centre line completely.
        const auto image = graph().createComponentSnapshot (graph().getLocalBounds());
        const auto row = (int) defaultGraph.centreY() - 1;
        EXPECT_EQ (image.getPixelAt (200, row).getARGB(), colours[m]);
        EXPECT_EQ (graph().curveColour().getARGB(), colours[m]);
    }
}

TEST (Graph, GridLabelsFollowTheZoom)
{
    struct Case
    {
        float zoom;
        const char* labels[6]; // for +6, +12, +18, -6, -12, -18 units
    };
    const Case cases[] {
        { 1, { "6", "12", "18", "-6", "-12", "-18" } },
        { 2, { "3", "6", "9", "-3", "-6", "-9" } },
        { 3, { "2", "4", "6", "-2", "-4", "-6" } },
        { 4, { "1.5", "3", "4.5", "-1.5", "-3", "-4.5" } },
    };
    const int units[] { 6, 12, 18, -6, -12, -18 };

    for (const auto& c : cases)
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (Graph::levelLabel (units[i], c.zoom), c.labels[i]) << "zoom " << c.zoom << ", " << units[i];
}

// A zoom of 0 comes only from automation or a stored state; it is drawn as zoom 1.
TEST_F (GraphCurveTest, ZoomZeroIsShownAsZoomOne)
{
    setBands ({ { 3, 9, 1000 }, { 0, 0, 100, 1, 2 } }, 1);
    const auto curveAtOne = pathPoints (graph().curveLine());
    const auto handleAtOne = graph().handlePosition (3);
    const auto gridAtOne = graph().background().createCopy();

    set (resol, 0.0f);
    tick();
    ASSERT_EQ (values().displayZoom, 0.0f) << "the parameter keeps its 0";
    EXPECT_EQ (pathPoints (graph().curveLine()), curveAtOne);
    EXPECT_EQ (graph().handlePosition (3), handleAtOne);

    const auto grid = graph().background();
    for (int y = 0; y < grid.getHeight(); ++y)
        for (int x = 0; x < grid.getWidth(); ++x)
            ASSERT_EQ (grid.getPixelAt (x, y), gridAtOne.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (GraphCurveTest, HandlesSitAtTheirBandsFrequencyAndGainAtEveryEditorSize)
{
    struct Handle
    {
        int band;
        float freq, gain, zoom;
    };
    const Handle handles[] { { 0, 16, 0, 4 }, { 3, 2000, 0, 4 }, { 2, 1000, 9, 4 }, { 4, 250, -6, 2 }, { 5, 20000, 18, 1 } };
    struct Size
    {
        int width, height;
        juce::Point<int> expected[5];
    };
    const Size sizes[] {
        { 600, 345, { { 32, 75 }, { 299, 75 }, { 261, 1 }, { 184, 99 }, { 427, 38 } } },
        { 642, 370, { { 32, 87 }, { 327, 87 }, { 285, 0 }, { 200, 116 }, { 468, 44 } } },
        { 1024, 590, { { 32, 197 }, { 578, 197 }, { 499, 1 }, { 342, 262 }, { 838, 99 } } },
    };

    for (const auto& size : sizes)
    {
        editor->setSize (size.width, size.height);
        for (size_t i = 0; i < 5; ++i)
        {
            const auto& h = handles[i];
            SCOPED_TRACE (juce::String (size.width) + "x" + juce::String (size.height) + ", band " + juce::String (h.band));
            setBands ({ { h.band, h.gain, h.freq } }, h.zoom);
            EXPECT_EQ (graph().handlePosition (h.band), size.expected[i]);
        }
    }
}
