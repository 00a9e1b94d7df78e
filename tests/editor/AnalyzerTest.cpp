// The analyzer: the spectrum step on an analysis block, its hand-off with the engine, the
// smoothing factors at the processor's rate, and the path the Graph draws from the spectrum.
#include "GraphFixture.h"

#include <algorithm>
#include <complex>
#include <limits>

namespace
{
constexpr int N = SpectrumAnalyzer::blockSize;

// The level the analyzer gives bin k of a block: the DFT of the block under the symmetric Hann
// window, divided by N, as power scaled by 2 sqrt (8/3), over a floor of -144 dB. Written
// directly, without the FFT.
double referenceLevel (const std::vector<double>& block, int k)
{
    using Real = long double;
    const Real pi = 3.141592653589793238L;
    std::complex<Real> sum = 0;
    for (int n = 0; n < N; ++n)
    {
        const Real window = 0.5L - 0.5L * std::cos (2 * pi * n / (N - 1));
        sum += window * (Real) block[(size_t) n] * std::polar (Real (1), -2 * pi * k * n / N);
    }
    const Real power = std::norm (sum / (Real) N);
    return (double) (10 * std::log10 (2 * std::sqrt (8.0L / 3.0L) * power + 3.98107e-15L));
}

std::vector<double> sineBlock (double cyclesPerBlock, double amplitude = 1.0)
{
    std::vector<double> block ((size_t) N);
    for (int n = 0; n < N; ++n)
        block[(size_t) n] = amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * cyclesPerBlock * n / N);
    return block;
}

// The analyzer works on a copy: the block is its scratch.
void analyse (SpectrumAnalyzer& analyzer, std::vector<double> block) { analyzer.analyse (block.data()); }

double smoothingFactor (double sampleRate, double seconds) { return std::exp (std::log (0.01) * 1024.0 / (seconds * sampleRate)); }

int peakBin (const double* spectrum)
{
    return (int) (std::max_element (spectrum, spectrum + SpectrumAnalyzer::binCount) - spectrum);
}
} // namespace

TEST (SpectrumAnalyzer, AFullScaleSineLandsInItsBinAtTheLevelOfTheScaledHannSpectrum)
{
    SpectrumAnalyzer analyzer (48000.0);
    for (double cycles : { 100.0, 100.5, 700.25 })
    {
        SCOPED_TRACE (cycles);
        const auto block = sineBlock (cycles);
        analyse (analyzer, block);

        const int bin = (int) std::lround (cycles);
        EXPECT_EQ (peakBin (analyzer.currentSpectrum()), bin);
        for (int k : { 0, bin - 2, bin - 1, bin, bin + 1, bin + 2, 1023 })
            EXPECT_NEAR (analyzer.currentSpectrum()[k], referenceLevel (block, k), 1e-6) << "bin " << k;
    }

    // A bin-centred full-scale sine: a quarter of full scale in its bin, times 2 sqrt (8/3) as power.
    analyse (analyzer, sineBlock (100));
    EXPECT_NEAR (analyzer.currentSpectrum()[100], 10.0 * std::log10 (2.0 * std::sqrt (8.0 / 3.0) / 16.0), 0.01);
}

TEST (SpectrumAnalyzer, RisingEntriesFollowWithTheAttackFactorAndFallingOnesWithTheRelease)
{
    SpectrumAnalyzer analyzer (48000.0);
    const double attack = analyzer.attackCoefficient(), release = analyzer.releaseCoefficient();
    EXPECT_NEAR (attack, smoothingFactor (48000, 0.2), 1e-6);
    EXPECT_NEAR (release, smoothingFactor (48000, 10), 1e-6);

    analyse (analyzer, sineBlock (100));
    const double sine = analyzer.currentSpectrum()[100];
    EXPECT_NEAR (analyzer.shownSpectrum()[100], sine + attack * (-144.0 - sine), 1e-9);

    // Ten blocks, 0.213 s at 48 kHz, cover 99 % of the step.
    for (int i = 1; i < 10; ++i)
        analyse (analyzer, sineBlock (100));
    EXPECT_GE (analyzer.shownSpectrum()[100], sine - 0.01 * (sine + 144.0));

    const double before = analyzer.shownSpectrum()[100];
    analyse (analyzer, std::vector<double> ((size_t) N, 0.0));
    for (int k = 0; k < SpectrumAnalyzer::binCount; ++k)
        ASSERT_NEAR (analyzer.currentSpectrum()[k], -144.0, 1e-4) << "silence is the floor, bin " << k;
    const double silence = analyzer.currentSpectrum()[100];
    EXPECT_NEAR (analyzer.shownSpectrum()[100], silence + release * (before - silence), 1e-9);

    EXPECT_EQ (analyzer.currentSpectrum()[1024], -144.0) << "the bin at half the rate is never computed";
    EXPECT_EQ (analyzer.shownSpectrum()[1024], -144.0);
}

// A block with NaN or infinite samples leaves every level finite, and the next good block is
// shown as usual.
TEST (SpectrumAnalyzer, NonFiniteSamplesLeaveTheSpectrumFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    SpectrumAnalyzer analyzer (44100.0);

    for (double bad : { nan, inf, -inf })
    {
        SCOPED_TRACE (bad);
        auto block = sineBlock (50, 0.5);
        block[1000] = bad;
        analyse (analyzer, block);

        for (int k = 0; k <= SpectrumAnalyzer::binCount; ++k)
        {
            ASSERT_TRUE (std::isfinite (analyzer.currentSpectrum()[k])) << k;
            ASSERT_TRUE (std::isfinite (analyzer.shownSpectrum()[k])) << k;
            ASSERT_LE (analyzer.currentSpectrum()[k], SpectrumAnalyzer::ceilingLevel) << k;
        }
    }

    analyzer.reset();
    analyse (analyzer, sineBlock (50));
    EXPECT_EQ (peakBin (analyzer.currentSpectrum()), 50);
}

TEST (SpectrumAnalyzer, WithoutASampleRateNothingIsSmoothedAndBinsHaveNoWidth)
{
    SpectrumAnalyzer analyzer (0.0);
    EXPECT_EQ (analyzer.attackCoefficient(), 0.0);
    EXPECT_EQ (analyzer.releaseCoefficient(), 0.0);
    EXPECT_EQ (analyzer.binWidth(), 0.0f);

    analyse (analyzer, sineBlock (100));
    EXPECT_EQ (analyzer.shownSpectrum()[100], analyzer.currentSpectrum()[100]);
}

//==============================================================================
using AnalyzerTest = GraphFixture;

// The editor opens before audio ever ran; each prepare's rate reaches the analyzer at the next
// tick while it is shown, or when it is switched on.
TEST_F (AnalyzerTest, FactorsAndBinWidthFollowThePreparedRate)
{
    showAnalyzer (true);
    const auto& analyzer = graph().analyzer();
    EXPECT_EQ (analyzer.binWidth(), 0.0f) << "no rate yet";
    EXPECT_EQ (analyzer.attackCoefficient(), 0.0);

    struct Case
    {
        double rate;
        float binWidth;
        double attack, release;
    };
    const Case cases[] { { 44100, 21.533203125f, 0.5859, 0.9894 }, { 48000, 23.4375f, 0.6119, 0.9902 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        plugin->setRateAndBufferSizeDetails (c.rate, 512);
        plugin->prepareToPlay (c.rate, 512);
        tick();

        EXPECT_EQ (analyzer.binWidth(), c.binWidth);
        EXPECT_NEAR (analyzer.attackCoefficient(), c.attack, 5e-5);
        EXPECT_NEAR (analyzer.releaseCoefficient(), c.release, 5e-5);
        EXPECT_NEAR (analyzer.attackCoefficient(), smoothingFactor (c.rate, 0.2), 1e-6);
        EXPECT_NEAR (analyzer.releaseCoefficient(), smoothingFactor (c.rate, 10), 1e-6);
    }

    showAnalyzer (false);
    plugin->prepareToPlay (96000, 512);
    tick();
    showAnalyzer (true);
    editor->refreshAnalyzer(); // as the settings menu does when it switches the analyzer on
    EXPECT_EQ (analyzer.binWidth(), 46.875f);
}

// The engine's block goes to the open editor's Graph and is then handed back; nothing else
// takes it or changes the spectrum.
TEST_F (AnalyzerTest, TheSpectrumStepTakesAReadyBlockOnlyFromTheEngineForItsOpenEditor)
{
    plugin->prepareToPlay (48000, 512);
    tick();
    const auto fillBlock = [this] {
        const auto sine = sineBlock (200);
        std::copy (sine.begin(), sine.end(), plugin->analyzerBuffer->get());
        plugin->analyzerBlockReady = true;
    };
    const auto level = [this] { return graph().analyzer().currentSpectrum()[200]; };

    struct Case
    {
        const char* what;
        bool analyzerOn, fromEngine, editorOpen;
        bool takesBlock, computes;
    };
    const Case cases[] {
        { "another broadcaster", true, false, true, false, false },
        { "the analyzer off", false, true, true, true, false },
        { "the analyzer on", true, true, true, true, true },
        { "no editor open", true, true, false, false, false },
    };

    juce::ChangeBroadcaster other;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        showAnalyzer (c.analyzerOn);
        graph().resetSpectrum();
        fillBlock();
        if (! c.editorOpen)
            close();

        plugin->changeListenerCallback (c.fromEngine ? static_cast<juce::ChangeBroadcaster*> (plugin->algo.get()) : &other);

        EXPECT_EQ (plugin->analyzerBlockReady.load(), ! c.takesBlock);
        if (c.editorOpen)
            EXPECT_EQ (level() > -100.0, c.computes);
    }
}

// A prepare on the host's thread leaves the block and the editor alone. At the next spectrum step
// or tick, whichever comes first, a block still waiting is cleared and handed back, and the
// spectrum starts again from the floor; the blocks after it are taken as before.
TEST_F (AnalyzerTest, AfterAPrepareTheWaitingBlockIsDroppedAndTheSpectrumStartsAgainFromTheFloor)
{
    showAnalyzer (true);
    plugin->prepareToPlay (48000, 512);
    tick();
    const auto& analyzer = graph().analyzer();
    const double* block = plugin->analyzerBuffer->get();
    const auto offerBlock = [this] {
        const auto sine = sineBlock (200);
        std::copy (sine.begin(), sine.end(), plugin->analyzerBuffer->get());
        plugin->analyzerBlockReady = true;
    };
    const auto step = [this] { plugin->changeListenerCallback (plugin->algo.get()); };
    const auto atFloor = [&analyzer] {
        for (int k = 0; k < SpectrumAnalyzer::spectrumSize; ++k)
            if (analyzer.currentSpectrum()[k] != SpectrumAnalyzer::floorLevel || analyzer.shownSpectrum()[k] != SpectrumAnalyzer::floorLevel)
                return false;
        return true;
    };

    for (const bool stepFirst : { true, false })
    {
        SCOPED_TRACE (stepFirst ? "the spectrum step first" : "the tick first");
        offerBlock();
        step();
        ASSERT_FALSE (atFloor());
        offerBlock(); // waiting while the host prepares

        plugin->prepareToPlay (stepFirst ? 96000 : 44100, 512);
        stepFirst ? step() : tick();
        EXPECT_TRUE (atFloor());
        EXPECT_FALSE (plugin->analyzerBlockReady.load());
        EXPECT_TRUE (std::all_of (block, block + N, [] (double v) { return v == 0.0; }));

        offerBlock();
        step();
        tick();
        EXPECT_FALSE (atFloor()) << "one prepare restarts the spectrum once";
        EXPECT_FALSE (plugin->analyzerBlockReady.load());
    }
}

// Audio through the plug-in: the engine's block of its output reaches the spectrum, one block
// at a time.
TEST_F (AnalyzerTest, ASineThroughThePlugInShowsInItsBin)
{
    showAnalyzer (true);
    constexpr double rate = 48000;
    plugin->enableAllBuses();
    plugin->setRateAndBufferSizeDetails (rate, 512);
    plugin->prepareToPlay (rate, 512);
    tick();

    const double frequency = 300 * rate / N; // the centre of bin 300
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int sample = 0;
    const auto play = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i, ++sample)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * sample / rate));
            plugin->processBlock (buffer, midi);
        }
    };

    play (8);
    ASSERT_TRUE (plugin->analyzerBlockReady.load()) << "the first block, half silence, waits to be taken";
    plugin->changeListenerCallback (plugin->algo.get());
    play (8);
    ASSERT_TRUE (plugin->analyzerBlockReady.load());
    plugin->changeListenerCallback (plugin->algo.get());

    const auto& analyzer = graph().analyzer();
    EXPECT_EQ (peakBin (analyzer.currentSpectrum()), 300);
    EXPECT_NEAR (analyzer.currentSpectrum()[300], 10.0 * std::log10 (2.0 * std::sqrt (8.0 / 3.0) / 16.0), 0.2);
}

//==============================================================================
TEST_F (AnalyzerTest, ThePathFollowsTheShownSpectrumOnTheAnalyzerScale)
{
    showAnalyzer (true);
    const int width = graph().getWidth(), height = graph().getHeight();
    const int floorY = (-144 * (height - 4)) / -120 + 2;
    const auto bottom = (float) (height + 3);
    using Point = juce::Point<float>;

    // No rate yet: only the strip below the Graph.
    graph().updateAnalyzerPath();
    EXPECT_EQ (pathPoints (graph().analyzerArea()),
               (std::vector<Point> { { 0, bottom }, { (float) (width + 5), bottom }, { 27, bottom } }));

    plugin->prepareToPlay (44100, 512);
    tick();
    graph().resetSpectrum();
    auto points = pathPoints (graph().analyzerArea());
    ASSERT_GT (points.size(), 10u);
    EXPECT_EQ (points[1], Point (30, (float) floorY)) << "the first point lies in the label margin";
    for (size_t i = 1; i + 2 < points.size(); ++i)
        EXPECT_EQ (points[i].y, (float) floorY) << "after a reset everything lies at the floor, out of sight";
    EXPECT_GT (floorY, height);

    // A sine at 2 kHz just under 0 dB in its bin: its peak at the top, near the column of 2 kHz,
    // and from half the rate on the floor.
    const double binWidth = graph().analyzer().binWidth();
    for (int i = 0; i < 20; ++i)
    {
        auto block = sineBlock (std::round (2000 / binWidth), 2.0);
        graph().analyseBlock (block.data(), 44100);
    }
    graph().updateAnalyzerPath();
    points = pathPoints (graph().analyzerArea(), true);

    const GraphGeometry geometry { width, height };
    const double nyquistX = 32 + std::log10 (22050.0 / 16.0) / geometry.decadesPerColumn();
    const auto peak = std::min_element (points.begin(), points.end(), [] (Point a, Point b) { return a.y < b.y; });
    EXPECT_NEAR (peak->x, 32 + std::log10 (2000.0 / 16.0) / geometry.decadesPerColumn(), 3.0);
    EXPECT_EQ (peak->y, 2.0f);
    for (auto p : points)
        if (p.x > nyquistX + 1 && p.y != bottom)
            EXPECT_EQ (p.y, (float) floorY) << p.x;
    EXPECT_LE (pathPoints (graph().analyzerArea()).size(), (size_t) (width - 31) + 3) << "a point per column at most";
}

// Switched off, the analyzer is not drawn and its path is left as it was until it is on again.
TEST_F (AnalyzerTest, SwitchedOffTheAnalyzerIsNotDrawnAndItsPathStays)
{
    showAnalyzer (true);
    plugin->prepareToPlay (48000, 512);
    tick();
    for (int i = 0; i < 20; ++i)
    {
        auto block = sineBlock (100, 2.0);
        graph().analyseBlock (block.data(), 48000);
    }
    graph().updateAnalyzerPath();
    const auto path = pathPoints (graph().analyzerArea());

    // Just under the peak, far above the flat curve.
    const GraphGeometry geometry { graph().getWidth(), graph().getHeight() };
    const int x = 32 + (int) (std::log10 (100 * 23.4375 / 16.0) / geometry.decadesPerColumn());
    const auto shown = graph().createComponentSnapshot (graph().getLocalBounds());

    showAnalyzer (false);
    graph().resetSpectrum();
    EXPECT_EQ (pathPoints (graph().analyzerArea()), path);
    const auto hidden = graph().createComponentSnapshot (graph().getLocalBounds());
    EXPECT_NE (shown.getPixelAt (x, 20), hidden.getPixelAt (x, 20));
    EXPECT_EQ (hidden.getPixelAt (x, 20), graph().background().getPixelAt (x, 20));
}
