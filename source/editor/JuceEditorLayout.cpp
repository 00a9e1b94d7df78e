#include "JuceEditor.h"

#include "BrevaneLookAndFeel.h"

namespace
{
constexpr juce::uint32 windowBackground = 0xfff8f9fa;
constexpr juce::uint32 graphAreaBackground = 0xfff6f6f6;

// The -60..0 dB scale runs down the meter's height; its labels sit at these fractions of it.
constexpr float minus40Position = 0.6323f;
constexpr float minus20Position = 0.3004f;

// Where each band's controls start, as a fraction of the Graph's width.
constexpr std::array<float, Parameters::numBands> bandColumnFractions { 0.0954f, 0.222f, 0.3485f, 0.4772f,
                                                                         0.6017f, 0.7282f, 0.8548f };

int bandColumn (int width, int band)
{
    return juce::roundToInt ((float) (width - 160) * bandColumnFractions[(size_t) band]);
}
} // namespace

// A size the host forces on the editor beyond its limits is laid out, and kept, as the nearest
// size within them, so neither the children nor the next editor ever get a broken size.
juce::Rectangle<int> JuceEditor::layoutArea() const
{
    return { juce::jlimit (JucePlugin::minEditorWidth, JucePlugin::maxEditorWidth, getWidth()),
             juce::jlimit (JucePlugin::minEditorHeight, JucePlugin::maxEditorHeight, getHeight()) };
}

void JuceEditor::resized()
{
    const auto area = layoutArea();
    const int W = area.getWidth(), H = area.getHeight();

    layOutGraph (W, H);
    layOutBandRows (W, H);
    layOutSliderRows (W, H);
    layOutOutput (W, H);
    layOutMeters (W, H);
    layOutTopBar (W);
    layOutOverlays (W, H);

    plugin().editorWidth = W;
    plugin().editorHeight = H;
}

void JuceEditor::layOutGraph (int W, int H) { graph->setBounds (10, 18, W - 160, H - 196); }

// Under the Graph: the on/off buttons, the band selectors with their numbers, and the row labels.
void JuceEditor::layOutBandRows (int W, int H)
{
    onOffLabel->setBounds (2, H - 163, 46, 16);
    selectLabel->setBounds (2, H - 137, 46, 16);

    for (int band = 0; band < Parameters::numBands; ++band)
    {
        const int column = bandColumn (W, band);
        const auto b = (size_t) band;
        const bool last = band == Parameters::numBands - 1;

        filterButtons[b]->setBounds (column + 10, H - 163, last ? 34 : 32, last ? 17 : 18);
        bandSelectButtons[b]->setBounds (column + 16, H - 143, 20, 20);
        bandSelectLabels[b]->setBounds (column + 17, H - 126, 17, 16);
    }
}

// The gain, frequency and bandwidth-or-slope rows, each with its "-" and "+" buttons. The bandwidth
// and slope controls share their row; the selected band decides which of them show.
void JuceEditor::layOutSliderRows (int W, int H)
{
    const auto layOutRow = [W] (int y, juce::Slider& slider, juce::Button& down, juce::Button& up) {
        slider.setBounds (56, y, W - 284, 20);
        down.setBounds (W - 223, y, 16, 20);
        up.setBounds (W - 206, y, 16, 20);
    };

    gainLabel->setBounds (2, H - 96, 46, 16);
    freqLabel->setBounds (2, H - 72, 46, 16);
    bwLabel->setBounds (2, H - 48, 46, 16);

    layOutRow (H - 96, *gainSlider, *gainDownButton, *gainUpButton);
    layOutRow (H - 72, *freqSlider, *freqDownButton, *freqUpButton);
    layOutRow (H - 48, *bwSlider, *bwDownButton, *bwUpButton);
    layOutRow (H - 48, *slopeSlider, *slopeDownButton, *slopeUpButton);
}

void JuceEditor::layOutOutput (int W, int H)
{
    outputSlider->setBounds (W - 106, 88, 42, H - 120);
    outputGainLabel->setBounds (W - 100, H - 34, 32, 16);
    outLabel->setBounds (W - 50, H - 34, 32, 16);
}

// Both meters with their clip indicators above them and the dB scale to their left.
void JuceEditor::layOutMeters (int W, int H)
{
    const int meterHeight = H - 147;
    const auto scaleY = [meterHeight] (float position) {
        return 112 + juce::roundToInt ((float) meterHeight * position);
    };

    clipIndicatorLeft->setBounds (W - 42, 88, 6, 20);
    clipIndicatorRight->setBounds (W - 33, 88, 6, 20);
    levelMeterLeft->setBounds (W - 42, 112, 6, meterHeight);
    levelMeterRight->setBounds (W - 33, 112, 6, meterHeight);

    meterLabel0->setBounds (W - 66, 105, 24, 16);
    meterLabelMinus20->setBounds (W - 66, scaleY (minus20Position), 24, 16);
    meterLabelMinus40->setBounds (W - 66, scaleY (minus40Position), 24, 16);
    meterLabelMinus60->setBounds (W - 66, H - 45, 24, 16);
}

void JuceEditor::layOutTopBar (int W)
{
    modeButton->setBounds (W - 133, 18, 61, 18);
    abButton->setBounds (W - 71, 18, 61, 18);
    settingsButton->setBounds (W - 133, 43, 61, 18);
    bypassButton->setBounds (W - 71, 43, 61, 18);
}

// The About box is centred by the size it had before; it is hidden until the About command, which
// makes the window wide enough for it first.
void JuceEditor::layOutOverlays (int W, int H)
{
    aboutDialog->setBounds ((W - aboutDialog->getWidth()) / 2, (H - aboutDialog->getHeight()) / 2, 680, 282);
    resizeCorner->setBounds (W - 16, H - 16, 16, 16);
}

void JuceEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (windowBackground));

    const auto graphArea = graph->getBounds();
    const auto area = graphArea.toFloat();
    g.setColour (findColour (juce::TextEditor::outlineColourId));
    g.drawRect (area.expanded (1.0f), 1.0f);
    g.setColour (findColour (juce::TextEditor::shadowColourId));
    g.drawRect (juce::Rectangle<float> (area.getX(), area.getBottom(), area.getWidth() + 1.0f, 1.0f), 1.0f);
    g.drawRect (juce::Rectangle<float> (area.getRight(), area.getY(), 1.0f, area.getHeight() + 1.0f), 1.0f);

    g.setColour (juce::Colour (graphAreaBackground));
    g.fillRect (graphArea);

    g.setFont (BrevaneLookAndFeel::embeddedFont (16.0f));
    g.setColour (findColour (juce::Label::textColourId));
    g.drawFittedText (processor.getName(), 0, 0, layoutArea().getWidth(), graphArea.getY(),
                      juce::Justification::centredTop, 2, 0.0f);
}

