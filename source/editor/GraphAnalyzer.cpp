// The Graph's analyzer display: the smoothed spectrum as a translucent area behind the curve,
// on its own dB axis from 0 dB at the top to -120 dB at the bottom.
#include "Graph.h"

#include "JucePlugin.h"
#include "PluginSettings.h"

static_assert (SpectrumAnalyzer::blockSize == JucePlugin::analyzerBlockSize, "the spectrum reads the processor's whole analysis block");

void Graph::analyseBlock (double* block, double sampleRate) noexcept
{
    spectrum.setSampleRate (sampleRate);
    spectrum.analyse (block);
}

void Graph::resetSpectrum()
{
    ++requests.spectrumResets;
    spectrum.reset();
    rebuildAnalyzerPath();
    repaint();
}

// Whole dB only, in integers: 0 dB at y = 2, -120 dB at height - 2.
int Graph::yOfAnalyzerLevel (double level) const noexcept
{
    return ((int) level * (getHeight() - 4)) / -120 + 2;
}

void Graph::updateAnalyzerPath()
{
    ++requests.analyzerPaths;
    rebuildAnalyzerPath();
}

// While the analyzer is off the path keeps what it had.
void Graph::rebuildAnalyzerPath()
{
    if (! PluginSettings::isAnalyzerEnabled())
        return;

    const auto bottom = (float) (getHeight() + 3);
    analyzerPath.clear();
    analyzerPath.startNewSubPath (0.0f, bottom);
    collectAnalyzerPoints();
    appendAnalyzerOutline();
    analyzerPath.lineTo ((float) (getWidth() + 5), bottom);
    analyzerPath.lineTo ((float) (leftMargin - 5), bottom);
    analyzerPath.closeSubPath();
}

// One point per bin from the first column whose bin lies above bin 0, led by a start point at the
// left edge interpolated down to 16 Hz; above the spectrum's last bin, the floor. Without a bin
// width (no sample rate yet) there is nothing to place.
void Graph::collectAnalyzerPoints()
{
    analyzerPoints.clear();
    lastDrawnBin = 0;

    const double width = spectrum.binWidth();
    if (width <= 0.0 || ! hasGeometry())
        return;

    const double* shown = spectrum.shownSpectrum();
    const int yFloor = yOfAnalyzerLevel (SpectrumAnalyzer::floorLevel);
    constexpr int binCount = SpectrumAnalyzer::binCount;

    for (size_t i = 0; i < columnFrequency.size(); ++i)
    {
        const int x = leftMargin + (int) i;
        const double frequency = columnFrequency[i];
        const double position = frequency / width;
        const int bin = position >= binCount + 1 ? binCount + 1 : (int) position;

        if (bin <= lastDrawnBin)
            continue;

        if (bin > binCount)
        {
            analyzerPoints.push_back ({ x, yFloor });
            continue;
        }

        const double level = shown[bin];
        if (lastDrawnBin == 0)
        {
            const double previous = shown[bin - 1];
            const double start = previous + (minFrequency / frequency) * (level - previous);
            analyzerPoints.push_back ({ leftMargin - 2, yOfAnalyzerLevel (start) });
        }

        analyzerPoints.push_back ({ x, yOfAnalyzerLevel (level) });
        lastDrawnBin = bin;
    }
}

// A line to the first point, then quadratic segments through the midpoints between the points,
// ending on the last one.
void Graph::appendAnalyzerOutline()
{
    const size_t count = analyzerPoints.size();

    for (size_t k = 0; k < count; ++k)
    {
        const auto point = analyzerPoints[k];
        if (k == 0)
        {
            analyzerPath.lineTo (point.toFloat());
            continue;
        }

        const auto control = analyzerPoints[k - 1];
        if (k == count - 1)
            analyzerPath.quadraticTo (control.toFloat(), point.toFloat());
        else if (k >= 2)
        {
            const juce::Point<int> middle ((control.x + point.x) / 2, (control.y + point.y) / 2);
            analyzerPath.quadraticTo (control.toFloat(), middle.toFloat());
        }
    }
}
