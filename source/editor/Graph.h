#pragma once

#include "BrevaneLookAndFeel.h"
#include "Parameters.h"
#include "SpectrumAnalyzer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class JuceEditor;
class JucePlugin;
struct EditorValues;

// The editor's display: the transfer curve of the seven bands over a grid on a logarithmic
// frequency axis from 16 Hz to 25 kHz, the analyzer spectrum behind it, and a numbered handle per
// enabled band while the mouse is over it. It reads the editor's value copy, never the
// parameters, and tells the editor about mouse edits with action messages and about a press
// beside the handles with a change message. Message thread only.
class Graph : public juce::Component,
              public juce::SettableTooltipClient,
              public juce::ChangeBroadcaster,
              public juce::ActionBroadcaster
{
public:
    static constexpr int allBands = -1;
    static constexpr int numBands = Parameters::numBands;

    explicit Graph (JuceEditor& owner);
    ~Graph() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The editor's refresh: band 0..6, or allBands; any other value recomputes no band. Neither
    // repaints.
    void updateBandPrototype (int band);
    void updateCurve (int band);
    void renderBackground();
    void updateHandlePosition (int band);

    // The analyzer display: the path from the shown spectrum, and the spectrum back at the floor.
    void updateAnalyzerPath();
    void resetSpectrum();

    // The spectrum step on one analysis block (scratch afterwards), with the analyzer's
    // coefficients first brought to the processor's prepared rate.
    void analyseBlock (double* block, double sampleRate) noexcept;
    void setAnalyzerSampleRate (double sampleRate) { spectrum.setSampleRate (sampleRate); }
    const SpectrumAnalyzer& analyzer() const noexcept { return spectrum; }

    // The drawn shapes and positions, as the last update left them.
    const juce::Path& curveFill() const noexcept { return curveFillPath; }
    const juce::Path& curveLine() const noexcept { return curveLinePath; }
    const juce::Path& analyzerArea() const noexcept { return analyzerPath; }
    const juce::Image& background() const noexcept { return backgroundImage; }
    juce::Point<int> handlePosition (int band) const { return { handleX[(size_t) band], handleY[(size_t) band] }; }
    juce::Colour curveColour() const;

    // The label of the grid line `units` display units above the centre at a zoom of 1..4.
    static juce::String levelLabel (int units, float zoom);

    // How often the editor asked for each update, and the band of the last request; lets the
    // editor's refresh be checked without drawing. The Graph's own updates (on resize, on reset)
    // are not counted.
    struct Requests
    {
        int prototypes = 0, curves = 0, backgrounds = 0, analyzerPaths = 0, spectrumResets = 0;
        int lastPrototypeBand = 0, lastCurveBand = 0;
    };
    Requests requests;

    static constexpr int leftMargin = 32;
    static constexpr int handleSize = 13;
    static constexpr double minFrequency = 16.0, maxFrequency = 25000.0;
    static constexpr double logMinFrequency = 1.2041199826559248, logMaxFrequency = 4.3979400086720375;
    static constexpr double halfRangeUnits = 24.0;
    static constexpr double bandWeightScale = 2.5;

    static constexpr juce::uint32 curveColourLR = 0xFFF04A6E, curveColourL = 0xFF6AC8FA, curveColourR = 0xFFD377DD,
                                  curveColourM = 0xFFE8DD89, curveColourS = 0xFF89E8AD;
    static constexpr juce::uint32 gridLineColour = 0x55BBBBBB, gridTextColour = 0xFFDDDDDD;
    static constexpr juce::uint32 analyzerColour = 0x77FFFFFF;

private:
    // The analog prototype H(s) = (b2 s^2 + b1 s + b0) / (a2 s^2 + a1 s + a0) of one band.
    struct Prototype
    {
        double b2 = 0, b1 = 0, b0 = 0, a2 = 0, a1 = 0, a0 = 0;
        double magnitudeAt (double omega) const noexcept;
    };

    JuceEditor& editor;
    JucePlugin* processor;

    int centreY = 0;
    double logStepPerPixel = 0.0;
    float pixelsPerUnit = 0.0f;

    // Per pixel column from x = leftMargin: its frequency, and 2 pi times it; set by resized.
    std::vector<double> columnFrequency, columnOmega;
    std::array<std::vector<double>, numBands> bandMagnitude;
    std::array<Prototype, numBands> prototypes;

    std::array<int, numBands> handleX {}, handleY {};
    int draggedBand = -1;
    bool mouseOver = false;

    SpectrumAnalyzer spectrum;
    int lastDrawnBin = 0;
    std::vector<juce::Point<int>> analyzerPoints; // reused by every path update

    juce::Font labelFont = BrevaneLookAndFeel::embeddedFont (12.0f);
    juce::Path analyzerPath, curveFillPath, curveLinePath;
    juce::Image backgroundImage;

    const EditorValues& values() const noexcept;
    bool hasGeometry() const noexcept { return getWidth() > leftMargin && getHeight() > 0; }
    int columns() const noexcept { return getWidth() - leftMargin; }
    float zoom() const noexcept;
    int xOfFrequency (double frequency) const noexcept;
    int yOfUnits (double units) const noexcept;
    int yOfAnalyzerLevel (double level) const noexcept;

    void rebuildCurve (int band);
    void rebuildBackground();
    void rebuildAnalyzerPath();
    void setPrototype (int band);
    void updateBandMagnitude (int band);
    float curveLevelAt (int column) const noexcept;
    void drawGridLevels (juce::Graphics&) const;
    void drawAnalyzerScale (juce::Graphics&) const;
    void drawFrequencyLines (juce::Graphics&) const;
    void drawHandle (juce::Graphics&, int band) const;
    void collectAnalyzerPoints();
    void appendAnalyzerOutline();

    void sendBandValue (const char* what, int band, float value);
    void dragSlope (const juce::MouseEvent&);
    void dragFrequency (const juce::MouseEvent&);
    void dragGain (const juce::MouseEvent&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Graph)
};
