// The Graph's band handles and mouse editing. The Graph changes no parameter itself: it sends
// its edits to the editor as text messages, which the editor turns into parameter changes.
#include "Graph.h"

#include "JuceEditor.h"

#include <cmath>

void Graph::updateHandlePosition (int band)
{
    if (! hasGeometry())
        return;

    const auto b = (size_t) band;
    handleX[b] = xOfFrequency (values().bandFreq[b]);
    handleY[b] = centreY - (int) ((double) pixelsPerUnit * ((double) zoom() * values().bandGain[b]) * 12.0 / 18.0);
}

void Graph::mouseEnter (const juce::MouseEvent&)
{
    for (int b = 0; b < numBands; ++b)
        updateHandlePosition (b);
    mouseOver = true;
    repaint();
}

void Graph::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

// A press within handleSize pixels of a handle centre (edges included) picks that band, the lowest
// band first, whether its handle is shown or not; a press anywhere else asks for the next zoom.
void Graph::mouseDown (const juce::MouseEvent& event)
{
    draggedBand = -1;
    const int px = juce::roundToInt (event.mouseDownPosition.x);
    const int py = juce::roundToInt (event.mouseDownPosition.y);

    for (int b = 0; b < numBands; ++b)
    {
        if (std::abs (px - handleX[(size_t) b]) <= handleSize && std::abs (py - handleY[(size_t) b]) <= handleSize)
        {
            sendActionMessage ("select band#" + juce::String (b));
            draggedBand = b;
            return;
        }
    }

    sendChangeMessage();
}

// No modifier moves frequency and gain, Shift only the frequency, Ctrl only the gain, Ctrl with
// Shift only the slope. The cuts at both ends have no gain to move.
void Graph::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedBand < 0)
        return;

    const bool ctrl = event.mods.isCtrlDown(), shift = event.mods.isShiftDown();
    if (ctrl && shift)
    {
        dragSlope (event);
        return;
    }

    if (! ctrl)
        dragFrequency (event);

    if (! shift && draggedBand != 0 && draggedBand != numBands - 1)
        dragGain (event);
}

void Graph::sendBandValue (const char* what, int band, float value)
{
    sendActionMessage (juce::String (what) + "#" + juce::String (band) + "#" + juce::String (value));
}

// 0.5 at the press point, 1 half the height above it, 0 half the height below.
void Graph::dragSlope (const juce::MouseEvent& event)
{
    const auto height = (float) getHeight();
    const int distance = juce::roundToInt (event.position.y - event.mouseDownPosition.y);
    const float value = (0.5f * height - (float) distance) / height;
    sendBandValue ("set slope", draggedBand, juce::jlimit (0.0f, 1.0f, value));
}

void Graph::dragFrequency (const juce::MouseEvent& event)
{
    const auto frequency = (float) std::pow (10.0, (event.x - leftMargin) * logStepPerPixel + logMinFrequency);
    sendBandValue ("set frequency", draggedBand,
                   juce::jlimit ((float) minFrequency, (float) maxFrequency, frequency));
}

// The gain under the pointer at the zoom the parameter holds now; a zoom of 0 counts as 1, as
// everywhere in the Graph.
void Graph::dragGain (const juce::MouseEvent& event)
{
    const int y = juce::jlimit (0, getHeight(), event.y);
    const int resolution = juce::roundToInt (processor->resolParam->get());
    const float z = resolution > 0 ? (float) resolution : 1.0f;
    const auto unitsPerGain = (float) ((double) (pixelsPerUnit * z) * 12.0 / 18.0);
    const float gain = (float) (centreY - y) / unitsPerGain;
    sendBandValue ("set gain", draggedBand, juce::jlimit (-18.0f, 18.0f, gain));
}

//==============================================================================
// A lit disc in the look-and-feel's button colour with a soft dark rim and the band's number.
void Graph::drawHandle (juce::Graphics& g, int band) const
{
    const auto b = (size_t) band;
    const auto bc = findColour (juce::TextButton::buttonColourId, false);
    const float size = (float) handleSize;
    const float x0 = (float) handleX[b] - size / 2.0f, y0 = (float) handleY[b] - size / 2.0f;
    const auto centre = juce::Point<float> ((float) handleX[b], (float) handleY[b]);

    juce::Path disc;
    disc.addEllipse (x0, y0, size, size);

    const auto light = juce::Colours::white.overlaidWith (bc.withMultipliedAlpha (0.7f));
    juce::ColourGradient shine (light, 0.0f, y0, light, 0.0f, y0 + size, false);
    shine.addColour (0.4, juce::Colours::white.overlaidWith (bc));
    g.setGradientFill (shine);
    g.fillPath (disc);

    juce::ColourGradient rim (juce::Colours::transparentBlack, centre,
                              juce::Colours::black.withAlpha (bc.getFloatAlpha() * 0.5f), { x0, centre.y }, true);
    rim.addColour (0.7, juce::Colours::transparentBlack);
    rim.addColour (0.8, juce::Colours::black.withAlpha ((juce::uint8) 0x1A));
    g.setGradientFill (rim);
    g.fillPath (disc);

    g.setColour (bc);
    g.drawEllipse (x0, y0, size, size, 1.0f);

    g.setFont (labelFont);
    g.setColour (juce::Colours::white);
    g.drawFittedText (juce::String (band + 1), (int) x0, (int) y0, handleSize, handleSize,
                      juce::Justification::centred, 1, 0.0f);
}
