#include "JuceEditor.h"

#include "PluginSettings.h"

namespace
{
// A value in the parameter's own units, limited to its range by the normalisation.
void setPlain (juce::RangedAudioParameter& parameter, float plain)
{
    JucePlugin::setWithNotification (parameter, parameter.convertTo0to1 (plain));
}

void setOnOff (juce::RangedAudioParameter& parameter, bool on) { setPlain (parameter, on ? 1.0f : 0.0f); }

// The band whose button it is in a row of seven, else -1.
template <typename Buttons>
int bandOf (const Buttons& buttons, const juce::Button* button)
{
    for (size_t b = 0; b < buttons.size(); ++b)
        if (buttons[b].get() == button)
            return (int) b;
    return -1;
}

// What "set slope" sets: a bell's bandwidth. The other bands use no bandwidth; the shelves get
// their slope and the cuts their bandwidth, neither of which is heard or shown, so the cuts'
// audible slope stays with the slope controls.
juce::AudioProcessorParameter& slopeMessageTarget (JucePlugin& p, int band)
{
    const auto b = (size_t) band;
    if (band == 1 || band == 5)
        return *p.slopeParams[b];
    return *p.bwParams[b];
}
} // namespace

//==============================================================================
// Message thread: every handler below.
void JuceEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == outputSlider.get())
        JucePlugin::setWithNotification (*plugin().volGainParam, (float) slider->getValue());
    else
        bandSliderMoved (*slider);
}

// The band sliders act on the band of the first selector that is on, not on "fxSelectedBand".
int JuceEditor::selectedBandFromButtons() const
{
    for (int band = 0; band < Parameters::numBands; ++band)
        if (bandSelectButtons[(size_t) band]->getToggleState())
            return band;
    return -1;
}

void JuceEditor::bandSliderMoved (juce::Slider& slider)
{
    const int band = selectedBandFromButtons();
    if (band < 0)
        return;

    auto& p = plugin();
    const auto b = (size_t) band;
    juce::AudioProcessorParameter* parameter = nullptr;

    if (&slider == gainSlider.get())
        parameter = p.gainParams[b];
    else if (&slider == freqSlider.get())
        parameter = p.freqParams[b];
    else if (&slider == bwSlider.get())
        parameter = p.bwParams[b];
    else if (&slider == slopeSlider.get())
        parameter = p.slopeParams[b];

    if (parameter != nullptr)
        JucePlugin::setWithNotification (*parameter, (float) slider.getValue());
}

//==============================================================================
// JUCE calls this after a toggling button has taken its new state.
void JuceEditor::buttonClicked (juce::Button* button)
{
    auto& p = plugin();
    const bool on = button->getToggleState();

    if (button == bypassButton.get())
        setOnOff (*p.bypassParam, on);
    else if (button == settingsButton.get())
        settingsMenu->show();
    else if (button == abButton.get())
        abButtonClicked();
    else if (button == modeButton.get())
        showModeMenu();
    else if (const int band = bandOf (bandSelectButtons, button); band >= 0)
    {
        // The radio group turning a selector off changes nothing; an unchanged band sends nothing.
        if (on)
            *p.selectedBandParam = band;
    }
    else if (const int filter = bandOf (filterButtons, button); filter >= 0)
    {
        setOnOff (*p.enaParams[(size_t) filter], on);
        *p.selectedBandParam = filter;
    }
    else
        stepButtonClicked (*button);
}

// With Control held the live values become both sets and the button takes back its click;
// otherwise the live values go to the set being left and the other set becomes live.
void JuceEditor::abButtonClicked()
{
    const bool toSetA = abButton->getToggleState();

    if (juce::ModifierKeys::currentModifiers.isCtrlDown())
    {
        copyLiveValuesToBothSets();
        abButton->setToggleState (! toSetA, juce::dontSendNotification);
        return;
    }

    setOnOff (*plugin().abParam, toSetA);
    plugin().switchSets (toSetA);
}

void JuceEditor::copyLiveValuesToBothSets()
{
    auto& p = plugin();
    for (auto* parameter : p.getParameters())
    {
        const int i = parameter->getParameterIndex();
        p.abBufferA->set (i, parameter->getValue());
        p.abBufferB->set (i, parameter->getValue());
    }
}

// A step moves a slider, whose notification then sets the selected band's parameter. It is
// delivered at once, so a control refresh during auto-repeat cannot swallow a step.
void JuceEditor::stepButtonClicked (juce::Button& button)
{
    if (&button == freqUpButton.get() || &button == freqDownButton.get())
    {
        freqSlider->stepFrequency (&button == freqUpButton.get());
        return;
    }

    const struct
    {
        juce::Button* button;
        juce::Slider* slider;
        double direction;
    } steps[] {
        { gainUpButton.get(), gainSlider.get(), 1.0 },   { gainDownButton.get(), gainSlider.get(), -1.0 },
        { bwUpButton.get(), bwSlider.get(), 1.0 },       { bwDownButton.get(), bwSlider.get(), -1.0 },
        { slopeUpButton.get(), slopeSlider.get(), 1.0 }, { slopeDownButton.get(), slopeSlider.get(), -1.0 },
    };

    for (const auto& step : steps)
        if (&button == step.button)
            step.slider->setValue (step.slider->getValue() + step.direction * step.slider->getInterval(),
                                   juce::sendNotificationSync);
}

//==============================================================================
juce::PopupMenu JuceEditor::createModeMenu() const
{
    const int mode = plugin().modeParam->get();
    juce::PopupMenu menu;
    for (int m = 0; m < Parameters::numModes; ++m)
        menu.addItem (m + 1, Parameters::modeNames[m], true, m == mode);
    return menu;
}

void JuceEditor::showModeMenu()
{
    const SafePointer<JuceEditor> safeEditor (this);
    createModeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (modeButton.get()),
                                    [safeEditor] (int itemId) {
                                        if (safeEditor != nullptr)
                                            safeEditor->chooseMode (itemId);
                                    });
}

void JuceEditor::chooseMode (int itemId)
{
    if (itemId >= 1 && itemId <= Parameters::numModes)
        setPlain (*plugin().modeParam, (float) (itemId - 1));
}

//==============================================================================
// The Graph's edits: "select band#b", "set frequency#b#Hz", "set gain#b#value" and
// "set slope#b#normalised". A band outside 0..6, or a message without its fields, is ignored.
void JuceEditor::actionListenerCallback (const juce::String& message)
{
    const int firstHash = message.indexOfChar ('#');
    if (firstHash < 0)
        return;

    const int band = Parameters::parseLeadingInt (message.substring (firstHash + 1));
    if (band < 0 || band >= Parameters::numBands)
        return;

    auto& p = plugin();
    const auto b = (size_t) band;

    if (message.startsWith ("select band"))
    {
        *p.selectedBandParam = band;
        return;
    }

    const int lastHash = message.lastIndexOfChar ('#');
    if (lastHash == firstHash)
        return;

    const auto value = (float) message.substring (lastHash + 1).getDoubleValue();

    if (message.startsWith ("set frequency"))
        setPlain (*p.freqParams[b], value);
    else if (message.startsWith ("set gain"))
        setPlain (*p.gainParams[b], value);
    else if (message.startsWith ("set slope"))
        JucePlugin::setWithNotification (slopeMessageTarget (p, band), value);
}

//==============================================================================
void JuceEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == graph.get())
        cycleZoom();
    else if (source == aboutDialog.get())
        closeAboutBox();
}

// A click beside the band handles: zoom 4, 1, 2, 4 and so on; 0 and 3 stay as they are.
void JuceEditor::cycleZoom()
{
    auto& zoom = *plugin().resolParam;
    switch (zoom.get())
    {
        case 1: zoom = 2; break;
        case 2: zoom = 4; break;
        case 4: zoom = 1; break;
        default: break;
    }
}

// The window is widened for the box when needed, keeping its aspect ratio; the size it is
// laid out at stands for the current one, so a size forced on it cannot divide by zero.
void JuceEditor::showAboutBox()
{
    const auto area = layoutArea();
    const int boxWidth = aboutDialog->getWidth();

    if (area.getWidth() < boxWidth)
    {
        const auto height = (int) ((double) boxWidth * (double) area.getHeight() / (double) area.getWidth());
        setBounds (getX(), getY(), std::min (boxWidth, sizeConstrainer.getMaximumWidth()),
                   std::min (height, sizeConstrainer.getMaximumHeight()));
    }

    aboutDialog->setVisible (true);
    setOtherChildrenActive (false);
    tooltipWindow.setTipsShown (false);
}

// Tooltips come back only when the user has them on; then the controls the selected band does
// not use are disabled again.
void JuceEditor::closeAboutBox()
{
    aboutDialog->setVisible (false);
    setOtherChildrenActive (true);

    if (PluginSettings::areTooltipsShown())
        tooltipWindow.setTipsShown (true);

    updateControls();
}

void JuceEditor::setOtherChildrenActive (bool active)
{
    for (auto* child : getChildren())
    {
        if (! active && child == aboutDialog.get())
            continue;
        child->setAlpha (active ? 1.0f : 0.5f);
        child->setEnabled (active);
    }
}
