// What the Graph draws for bad input and at sizes a host may force, and snapshots of it for
// people to look at.
#include "GraphFixture.h"

#include <limits>
#include <random>

namespace
{
using namespace Parameters;
using GraphDrawingTest = GraphFixture;

// The folder the snapshot test writes PNG files into.
const juce::File snapshots { CORVELLE_SNAPSHOT_DIR };

// Fails at the first handle found off the graph. A handle's x must lie between 0 and the width,
// and its y may be at most four graph heights away from the top edge in either direction.
bool handlesAreOnTheGraph (Graph& graph)
{
    for (int b = 0; b < Graph::numBands; ++b)
    {
        const auto p = graph.handlePosition (b);
        if (p.x < 0 || p.x > graph.getWidth() || std::abs (p.y) > 4 * graph.getHeight())
            return false;
    }
    return true;
}

// Noise through the plug-in, the spectrum step after every block as the engine's message asks.
void playNoise (JucePlugin& plugin, int blocks, float level, float bad = 0.0f)
{
    // A fixed seed, so every call feeds the same noise.
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> noise (-level, level);
    juce::AudioBuffer<float> buffer (2, 1024);
    juce::MidiBuffer midi;

    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, noise (generator));
        // Only sample 100 of channel 0 is replaced, and 0 means clean blocks.
        if (bad != 0.0f)
            buffer.setSample (0, 100, bad);
        plugin.processBlock (buffer, midi);
        // Called directly instead of through the message loop, so the spectrum advances once per
        // block inside the test.
        plugin.changeListenerCallback (plugin.algo.get());
    }
}

// Buses and rate are set before prepareToPlay, at the 1024-sample block size that playNoise uses.
void prepare (JucePlugin& plugin, double rate)
{
    plugin.enableAllBuses();
    plugin.setRateAndBufferSizeDetails (rate, 1024);
    plugin.prepareToPlay (rate, 1024);
}
} // namespace

TEST_F (GraphDrawingTest, ParametersAtTheirRangeEndsDrawFiniteShapes)
{
    showAnalyzer (true);
    // Two values for each of the first four parameters and three zooms give 48 combinations.
    for (float gain : { minGain, maxGain })
        for (float frequency : { minFreq, maxFreq })
            for (float bw : { minBW, maxBW })
                for (int slopeIndex : { 0, maxSlope })
                    for (float zoom : { 0.0f, 1.0f, 4.0f })
                    {
                        SCOPED_TRACE (juce::String (gain) + " dB, " + juce::String (frequency) + " Hz, " + juce::String (bw)
                                      + " oct, slope " + juce::String (slopeIndex) + ", zoom " + juce::String (zoom));
                        // Bands 3 and 5 take the opposite gain, so boosts and cuts are both
                        // present.
                        setBands ({ { 0, gain, frequency, bw, slopeIndex }, { 1, gain, frequency, bw, slopeIndex },
                                    { 2, gain, frequency, bw, slopeIndex }, { 3, -gain, frequency, bw, slopeIndex },
                                    { 4, gain, frequency, bw, slopeIndex }, { 5, -gain, frequency, bw, slopeIndex },
                                    { 6, gain, frequency, bw, slopeIndex } },
                                  zoom);
                        ASSERT_TRUE (isFinite (graph().curveFill()));
                        ASSERT_TRUE (isFinite (graph().curveLine()));
                        ASSERT_TRUE (handlesAreOnTheGraph (graph()));
                    }
}

// Below 33 x 1 pixels the Graph has no axis: nothing is allocated or drawn, and every call
// still returns.
TEST_F (GraphDrawingTest, SizesAHostMayForceNeitherCrashNorDrawNaN)
{
    setBands ({ { 3, 12, 1000 }, { 0, 0, 100, 1, 3 } });
    // The sizes sit on both sides of the 33 x 1 limit: too narrow, no height, the smallest size
    // with an axis, and very short graphs.
    const juce::Rectangle<int> sizes[] { { 0, 0, 32, 100 }, { 0, 0, 20, 50 }, { 0, 0, 100, 0 },
                                         { 0, 0, 33, 1 },   { 0, 0, 33, 4 },  { 0, 0, 300, 2 } };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.toString());
        graph().setBounds (size);
        // Every drawing and mouse entry point is called at each size, not just painting.
        graph().updateBandPrototype (Graph::allBands);
        graph().updateCurve (Graph::allBands);
        graph().renderBackground();
        graph().resetSpectrum();
        graph().mouseEnter (mouseEvent (graph()));
        graph().mouseDown (mouseEvent (graph()));
        // Empty bounds have no pixels to snapshot.
        if (! size.isEmpty())
            graph().createComponentSnapshot (graph().getLocalBounds());

        EXPECT_TRUE (isFinite (graph().curveLine()));
        EXPECT_TRUE (isFinite (graph().analyzerArea()));
    }
}

// NaN and infinite samples played through the plug-in reach the analysis block; the spectrum
// and its path stay finite, and the analyzer recovers with the next good blocks.
TEST_F (GraphDrawingTest, NonFiniteAudioLeavesTheAnalyzerDrawable)
{
    showAnalyzer (true);
    prepare (*plugin, 48000);
    tick();

    // Each bad value gets eight blocks of noise carrying it, then one tick to update the display.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        playNoise (*plugin, 8, 0.5f, bad);
        tick();
        // The loop runs up to and including binCount, so binCount + 1 values are checked.
        for (int k = 0; k <= SpectrumAnalyzer::binCount; ++k)
            ASSERT_TRUE (std::isfinite (graph().analyzer().shownSpectrum()[k])) << k;
        EXPECT_TRUE (isFinite (graph().analyzerArea()));
        graph().createComponentSnapshot (graph().getLocalBounds());
    }

    // Forty clean blocks, after which bin 100 must read above -100 dB again.
    playNoise (*plugin, 40, 0.5f);
    EXPECT_GT (graph().analyzer().currentSpectrum()[100], -100.0) << "noise shows again";
}

//==============================================================================
// Written for people to look at, not compared: the editor with seven bands set, the handles
// shown, without and with the spectrum of noise through those bands.
TEST_F (GraphDrawingTest, SnapshotsWithTheAnalyzerOffAndOn)
{
    // Stops the test if the folder cannot be made.
    ASSERT_TRUE (snapshots.createDirectory());
    prepare (*plugin, 48000);
    setBands ({ { 0, 0, 30, 1, 2 }, { 1, 6, 100 }, { 2, -9, 400, 1 }, { 3, 12, 2000, 0.7f }, { 4, -4, 6000, 2 },
                { 5, 6, 10000 }, { 6, 0, 18000, 1, 1 } },
              2);
    set (mode, 3.0f);
    tick();
    graph().mouseEnter (mouseEvent (graph()));

    for (auto size : { juce::Point<int> (642, 370), juce::Point<int> (1024, 590) })
    {
        editor->setSize (size.x, size.y);
        const auto name = juce::String (size.x) + "x" + juce::String (size.y);

        // The background is re-rendered and the spectrum reset after each size change and each
        // switch of the analyzer.
        showAnalyzer (false);
        graph().renderBackground();
        graph().resetSpectrum();
        juce::PNGImageFormat png;
        auto writeSnapshot = [&] (const juce::String& file) {
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
            // JUCE's FileOutputStream appends to an existing file, so the old snapshot is deleted
            // first.
            snapshots.getChildFile (file).deleteFile();
            juce::FileOutputStream out (snapshots.getChildFile (file));
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (png.writeImageToStream (image, out));
        };
        writeSnapshot ("graph-analyzer-off-" + name + ".png");

        showAnalyzer (true);
        graph().renderBackground();
        graph().resetSpectrum();
        // Sixty blocks of noise give the analyzer time to settle before the second image.
        playNoise (*plugin, 60, 0.3f);
        tick();
        writeSnapshot ("graph-analyzer-on-" + name + ".png");
    }
}
