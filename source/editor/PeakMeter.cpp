/*
 * Shows one of two images scaled to the component. setLit switches the image and clears the click
 * that mouseDown records for the editor's meter update to read.
 */
#include "PeakMeter.h"

PeakMeter::PeakMeter (const juce::Image& lit, const juce::Image& unlit)
    : litImage (lit), unlitImage (unlit), scaledLitImage (lit), scaledUnlitImage (unlit)
{
}

void PeakMeter::setLit (bool shouldBeLit)
{
    isLit = shouldBeLit;
    wasClicked = false;
    repaint();
}

void PeakMeter::mouseDown (const juce::MouseEvent&) { wasClicked = true; }

void PeakMeter::paint (juce::Graphics& g)
{
    const auto& source = isLit ? litImage : unlitImage;
    // Only the image being shown is rescaled; the other keeps its old size until it is next drawn.
    auto& scaled = isLit ? scaledLitImage : scaledUnlitImage;

    // Rescaled once per size, so painting stays a plain copy. Zero-sized images assert.
    if (scaled.getBounds() != getLocalBounds() && ! getLocalBounds().isEmpty())
        scaled = source.rescaled (getWidth(), getHeight(), juce::Graphics::highResamplingQuality);

    if (scaled.isValid())
        g.drawImageAt (scaled, 0, 0);
}
