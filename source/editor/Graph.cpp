// The Graph's geometry, grid image, band prototypes, transfer curve and painting.
#include "Graph.h"

#include "JuceEditor.h"
#include "PluginSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.28318530717958;
constexpr double sqrt2 = 1.4142135623730951;
constexpr float silentLevel = -144.0f;

// Low cut and high cut steepen from 6 to 48 dB per octave by powers of their prototype.
int cutPower (int slopeIndex) { return slopeIndex <= 1 ? 1 : (slopeIndex == 2 ? 2 : 4); }

double raised (double magnitude, int power)
{
    const double squared = magnitude * magnitude;
    return power == 1 ? magnitude : (power == 2 ? squared : squared * squared);
}
} // namespace

Graph::Graph (JuceEditor& owner)
    : editor (owner),
      processor (&static_cast<JucePlugin&> (*owner.getAudioProcessor())),
      spectrum (processor->preparedSampleRate.load())
{
    rebuildAnalyzerPath(); // the spectrum starts at the floor
}

Graph::~Graph() = default;

const EditorValues& Graph::values() const noexcept { return editor.editorValues(); }

// A zoom of 0 (automation or a stored state only) is shown as 1, so that no level or label
// collapses onto the centre line or divides by zero.
float Graph::zoom() const noexcept
{
    const float z = values().displayZoom;
    return z > 0.0f ? z : 1.0f;
}

int Graph::xOfFrequency (double frequency) const noexcept
{
    return leftMargin + (int) ((std::log10 (frequency) - logMinFrequency) / logStepPerPixel);
}

int Graph::yOfUnits (double units) const noexcept { return centreY - (int) (pixelsPerUnit * (float) units); }

juce::Colour Graph::curveColour() const
{
    constexpr juce::uint32 byMode[] { curveColourLR, curveColourL, curveColourR, curveColourM, curveColourS };
    const int mode = values().modeIndex;
    return juce::Colour (mode >= 1 && mode <= 4 ? byMode[mode] : curveColourLR);
}

//==============================================================================
// A host may force any size on the editor: below a usable area nothing is allocated or drawn.
void Graph::resized()
{
    if (! hasGeometry())
        return;

    const int width = getWidth(), height = getHeight();
    centreY = (height + 1) / 2;
    logStepPerPixel = (logMaxFrequency - logMinFrequency) / (width - leftMargin);
    pixelsPerUnit = (float) height / (float) (2.0 * halfRangeUnits);

    const auto n = (size_t) columns();
    columnFrequency.resize (n);
    columnOmega.resize (n);
    double v = logMinFrequency;
    for (size_t i = 0; i < n; ++i, v += logStepPerPixel)
    {
        columnFrequency[i] = std::pow (10.0, v);
        columnOmega[i] = twoPi * columnFrequency[i];
    }

    for (auto& magnitudes : bandMagnitude)
        magnitudes.assign (n, 1.0);

    // Room for the paths at this width, kept across updates.
    analyzerPoints.reserve (n + 1);
    curveFillPath.preallocateSpace ((int) n * 3 + 16);
    analyzerPath.preallocateSpace ((int) n * 5 + 16);

    rebuildBackground();
    rebuildCurve (allBands);
    rebuildAnalyzerPath();
    repaint();
}

//==============================================================================
void Graph::updateBandPrototype (int band)
{
    ++requests.prototypes;
    requests.lastPrototypeBand = band;

    if (band == allBands)
        for (int b = 0; b < numBands; ++b)
            setPrototype (b);
    else if (band >= 0 && band < numBands)
        setPrototype (band);
}

// Cuts are high-pass and low-pass shapes, shelves first-order ones, bells band-passes peaking at 1.
void Graph::setPrototype (int band)
{
    const auto b = (size_t) band;
    const double w = twoPi * values().bandFreq[b];
    const double bw = values().bandBW[b];
    const bool secondOrder = values().bandSlope[b] != 0;
    auto& p = prototypes[b];
    p = {};
    p.a0 = 1.0;

    switch (band)
    {
        case 0: // high-pass
            if (secondOrder)
            {
                p.b2 = 1.0 / (w * w);
                p.a2 = 1.0 / (w * w);
                p.a1 = sqrt2 / w;
            }
            else
            {
                p.b1 = 1.0 / w;
                p.a1 = 1.0 / w;
            }
            break;
        case 1: // first-order low-pass
            p.b0 = 1.0;
            p.a1 = 1.0 / w;
            break;
        case 5: // first-order high-pass
            p.b1 = 1.0 / w;
            p.a1 = 1.0 / w;
            break;
        case 6: // low-pass
            p.b0 = 1.0;
            p.a2 = secondOrder ? 1.0 / (w * w) : 0.0;
            p.a1 = secondOrder ? sqrt2 / w : 1.0 / w;
            break;
        default: // band-pass with its peak of 1 at w
            p.b1 = bw / w;
            p.a2 = 1.0 / (w * w);
            p.a1 = bw / w;
            break;
    }
}

// |H(j omega)|; a denominator of exactly 0 counts as no signal.
double Graph::Prototype::magnitudeAt (double omega) const noexcept
{
    const double w2 = omega * omega;
    const double numRe = b0 - b2 * w2, numIm = b1 * omega;
    const double denRe = a0 - a2 * w2, denIm = a1 * omega;
    const double denominator = denRe * denRe + denIm * denIm;
    return denominator == 0.0 ? 0.0 : std::sqrt ((numRe * numRe + numIm * numIm) / denominator);
}

//==============================================================================
void Graph::updateCurve (int band)
{
    ++requests.curves;
    requests.lastCurveBand = band;
    rebuildCurve (band);
}

void Graph::rebuildCurve (int band)
{
    if (! hasGeometry())
        return;

    const int first = band == allBands ? 0 : band;
    const int last = band == allBands ? numBands - 1 : band;
    if (first >= 0 && last < numBands)
        for (int b = first; b <= last; ++b)
            updateBandMagnitude (b);

    const float z = zoom();
    curveFillPath.clear();
    curveFillPath.startNewSubPath (0.0f, (float) centreY);
    for (int i = 0; i < columns(); ++i)
        curveFillPath.lineTo ((float) (leftMargin + i), (float) centreY - pixelsPerUnit * z * curveLevelAt (i));

    const auto end = curveFillPath.getCurrentPosition();
    curveFillPath.lineTo (end.x + 5.0f, end.y);
    curveFillPath.lineTo ((float) (getWidth() + 5), (float) centreY);
    curveLinePath = curveFillPath;
    curveFillPath.closeSubPath();

    for (int b = 0; b < numBands; ++b)
        updateHandlePosition (b);
}

// The band's magnitude at every column: 1 where it does not act (a cut switched off, an inner
// band switched off or at 0 gain).
void Graph::updateBandMagnitude (int band)
{
    const auto b = (size_t) band;
    const bool isCut = band == 0 || band == numBands - 1;
    const bool acts = values().bandEnabled[b] && (isCut || values().bandGain[b] != 0.0);
    const int power = isCut ? cutPower (values().bandSlope[b]) : 1;
    auto& magnitudes = bandMagnitude[b];

    for (size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = acts ? raised (prototypes[b].magnitudeAt (columnOmega[i]), power) : 1.0;
}

// Boosting bands add their weighted magnitudes, cutting bands divide by theirs, and the cuts at
// both ends multiply: A / B, as the engine's output is the boosting sum over the cutting loop's
// divisor. (A + 1/B − 1 would draw a boost and a cut at one frequency several dB above what is
// heard.)
float Graph::curveLevelAt (int column) const noexcept
{
    const auto i = (size_t) column;
    const auto& v = values();
    double boost = 1.0, cut = 1.0;

    for (size_t b = 1; b < (size_t) numBands - 1; ++b)
    {
        if (! v.bandEnabled[b])
            continue;
        const double weight = std::abs (v.bandGain[b] / 18.0) * bandWeightScale * bandMagnitude[b][i];
        (v.bandGain[b] > 0.0 ? boost : cut) += weight;
    }

    const double lowCut = v.bandEnabled[0] ? bandMagnitude[0][i] : 1.0;
    const double highCut = v.bandEnabled[numBands - 1] ? bandMagnitude[numBands - 1][i] : 1.0;
    const auto magnitude = (float) (lowCut * (boost / cut) * highCut);
    return magnitude == 0.0f ? silentLevel : 20.0f * std::log10 (magnitude);
}

//==============================================================================
void Graph::renderBackground()
{
    ++requests.backgrounds;
    rebuildBackground();
}

void Graph::rebuildBackground()
{
    if (! hasGeometry())
        return;

    const int width = getWidth(), height = getHeight();
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    g.fillAll (juce::Colours::darkgrey);
    g.setGradientFill (juce::ColourGradient (juce::Colours::grey, 1.0f, 1.0f, juce::Colours::black, 1.0f,
                                             (float) (height - 1), false));
    g.fillRect (1.0f, 1.0f, (float) (width - 2), (float) (height - 2));

    g.reduceClipRegion (0, 2, width - 2, height - 4);
    g.setFont (labelFont);
    g.setColour (juce::Colour (gridLineColour));
    g.fillRect (0, centreY, width, 1);

    drawGridLevels (g);
    if (PluginSettings::isAnalyzerEnabled())
        drawAnalyzerScale (g);
    drawFrequencyLines (g);

    backgroundImage = image;
}

// Lines every 6 units above and below the centre, labelled in dB at the zoom.
void Graph::drawGridLevels (juce::Graphics& g) const
{
    const float z = zoom();
    for (int units : { 6, 12, 18, -6, -12, -18 })
    {
        const int y = yOfUnits (units);
        g.setColour (juce::Colour (gridLineColour));
        g.fillRect (0, y, getWidth(), 1);

        g.setColour (juce::Colour (gridTextColour));
        g.drawFittedText (levelLabel (units, z), 1, y - 11, 32, 11, juce::Justification::centredLeft, 1, 0.0f);
    }
}

// Whole dB, except the halves at zoom 4.
juce::String Graph::levelLabel (int units, float zoom)
{
    const bool halves = zoom == 4.0f && (units == 6 || units == -6 || units == 18 || units == -18);
    return juce::String::formatted (halves ? "%.1f" : "%.0f", (double) ((float) units / zoom));
}

// The analyzer's own dB axis: 0 at the top, -60 at the centre, -120 at the bottom.
void Graph::drawAnalyzerScale (juce::Graphics& g) const
{
    g.setColour (juce::Colour (gridTextColour));
    const std::pair<const char*, int> marks[] { { "0", 1 }, { "-60", centreY - 11 }, { "-120", yOfUnits (-24) - 11 } };
    for (const auto& [text, y] : marks)
        g.drawFittedText (text, 1, y, 30, 11, juce::Justification::centredRight, 1, 0.0f);
}

void Graph::drawFrequencyLines (juce::Graphics& g) const
{
    const std::pair<double, const char*> lines[] { { 20, "20" },    { 50, "50" },    { 100, "100" }, { 200, "200" },
                                                   { 500, "500" },  { 1000, "1k" },  { 2000, "2k" }, { 5000, "5k" },
                                                   { 10000, "10k" }, { 20000, "20k" } };
    for (const auto& [frequency, text] : lines)
    {
        const int x = xOfFrequency (frequency);
        g.setColour (juce::Colour (gridLineColour));
        g.fillRect (x, 0, 1, getHeight());
        g.setColour (juce::Colour (gridTextColour));
        // A label with no room right of its line (20k on narrow windows) goes to its left, so it
        // is never cut off at the edge.
        const int textWidth = g.getCurrentFont().getStringWidth (text) + 2;
        const int left = x + 2 + textWidth <= getWidth() ? x + 2 : x - 1 - textWidth;
        g.drawFittedText (text, left, getHeight() - 24, std::max (textWidth, 32), 24, juce::Justification::centredLeft, 1, 0.0f);
    }
}

//==============================================================================
void Graph::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);

    g.reduceClipRegion (leftMargin, 2, getWidth() - 2, getHeight() - 4);

    if (PluginSettings::isAnalyzerEnabled())
    {
        const juce::Colour colour (analyzerColour);
        g.setColour (colour.withAlpha ((juce::uint8) 0x26));
        g.fillPath (analyzerPath);
        g.setColour (colour);
        g.strokePath (analyzerPath, juce::PathStrokeType (2.0f));
    }

    const auto colour = curveColour();
    g.setColour (colour.withAlpha ((juce::uint8) 0x80));
    g.fillPath (curveFillPath);
    g.setColour (colour);
    g.strokePath (curveFillPath, juce::PathStrokeType (0.75f));
    g.strokePath (curveLinePath, juce::PathStrokeType (2.0f));

    if (mouseOver)
        for (int b = 0; b < numBands; ++b)
            if (values().bandEnabled[(size_t) b])
                drawHandle (g, b);
}
