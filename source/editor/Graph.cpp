#include "Graph.h"

Graph::Graph() = default;

void Graph::updateBandPrototype (int band)
{
    ++requests.prototypes;
    requests.lastPrototypeBand = band;
    // The band prototypes come with the transfer curve.
}

void Graph::updateCurve (int band)
{
    ++requests.curves;
    requests.lastCurveBand = band;
    // The magnitude arrays and curve paths come with the transfer curve.
}

void Graph::renderBackground()
{
    ++requests.backgrounds;
    // The grid image comes with the transfer curve.
}

void Graph::updateAnalyzerPath()
{
    ++requests.analyzerPaths;
    // The analyzer path comes with the analyzer display.
}

void Graph::resetSpectrum()
{
    ++requests.spectrumResets;
    // The spectrum arrays come with the analyzer display.
}

// Until the grid is drawn, the frame colour of the grid image.
void Graph::paint (juce::Graphics& g) { g.fillAll (juce::Colours::darkgrey); }
