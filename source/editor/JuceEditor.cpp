/*
 * Builds the editor's controls, wires them to itself as listener, and loads every parameter's
 * current value before the first refresh. The constructor's order matters: controls exist before
 * tooltips, sliders, buttons and meters are set up, and values are read before the graph's
 * prototypes and curve are computed, because the graph reads the editor's value copy. The graph
 * reports mouse edits as action messages and presses beside its handles as change messages, both
 * to this editor. A tooltip window subclass hides every tip while tips are off or the about dialog
 * is shown.
 */
#include "JuceEditor.h"

#include "BinaryData.h"
#include "BrevaneLookAndFeel.h"
#include "PluginSettings.h"

namespace
{
// Images come from the JUCE image cache, so both meters, or both clip indicators, get the same
// cached image for each strip.
juce::Image embeddedImage (const void* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

// Replaces the member with a new child built from the arguments and adds it on top of the parent's
// children. The order of calls therefore sets the stacking order, from back to front.
template <typename Child, typename... Args>
Child& makeVisible (juce::Component& parent, std::unique_ptr<Child>& member, Args&&... args)
{
    member = std::make_unique<Child> (std::forward<Args> (args)...);
    parent.addAndMakeVisible (*member);
    return *member;
}

// Every label is read-only in all three edit modes, drawn at 11 pt, and has a transparent editor
// background, so only its text shows.
juce::Label& makeLabel (juce::Component& parent, std::unique_ptr<juce::Label>& member, const juce::String& text,
                        juce::Justification justification)
{
    auto& label = makeVisible (parent, member, "new label", text);
    label.setFont (juce::Font (11.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    return label;
}

// Every slider runs from 0 to 1 in normalised parameter units, with a 16-pixel editable text box;
// the display ranges live in the slider classes themselves.
void setUpSlider (juce::Slider& slider, double interval, juce::Slider::SliderStyle style,
                  juce::Slider::TextEntryBoxPosition textBox, int textBoxWidth, juce::Slider::Listener& listener)
{
    slider.setRange (0.0, 1.0, interval);
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (textBox, false, textBoxWidth, 16);
    slider.addListener (&listener);
}

} // namespace

//==============================================================================
void JuceEditor::EditorTooltipWindow::setTipsShown (bool shown)
{
    // The delay is switched along with the flag, so turning tips off also changes how soon the
    // window asks for a tip.
    tipsShown = shown;
    setMillisecondsBeforeTipAppears (shown ? tooltipDelayMs : tooltipsOffDelayMs);
}

bool JuceEditor::EditorTooltipWindow::tipsAllowed() const
{
    // Tips are withheld while the about dialog is open, so none can appear over it.
    return tipsShown && ! (editor.aboutDialog != nullptr && editor.aboutDialog->isVisible());
}

juce::String JuceEditor::EditorTooltipWindow::getTipFor (juce::Component& component)
{
    // An empty string gives the tooltip window no tip to show for this component.
    return tipsAllowed() ? juce::TooltipWindow::getTipFor (component) : juce::String();
}

//==============================================================================
JuceEditor::JuceEditor (JucePlugin& p)
    : juce::AudioProcessorEditor (p), handledResetRequests (p.editorResetRequests.load (std::memory_order_acquire))
{
    // The look-and-feel is installed before any control exists, so every control is created under
    // it.
    installLookAndFeel();
    createControls();
    // The settings menu takes the editor and the processor, so it is built after the controls it
    // may refer to.
    settingsMenu = std::make_unique<SettingsMenu> (*this, p);

    // Added hidden; the tooltip window checks its visibility to suppress tips.
    aboutDialog = std::make_unique<AboutDialog> (p);
    addChildComponent (*aboutDialog);

    // The tooltip delay is set from the stored setting before any tooltip text is assigned.
    tooltipWindow.setTipsShown (PluginSettings::areTooltipsShown());
    setTooltips();
    setUpSliders();
    setUpButtons();
    setUpMeters();
    // Change messages from the about dialog reach this editor as a change listener.
    aboutDialog->addChangeListener (this);

    // Values are read before the graph's prototypes are set, because the graph draws from this
    // editor's value copy.
    readParameterValues();

    // The corner drags the editor within the constrainer's limits, which are set just after.
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeConstrainer);
    addAndMakeVisible (*resizeCorner);
    sizeConstrainer.setSizeLimits (JucePlugin::minEditorWidth, JucePlugin::minEditorHeight,
                                   JucePlugin::maxEditorWidth, JucePlugin::maxEditorHeight);

    // The editor opens at the size the processor stored, keeping its current position.
    setBounds (getX(), getY(), plugin().editorWidth.load(), plugin().editorHeight.load());

    // Graph change messages (a press beside the handles) and action messages (band selection and
    // edits) both come back to this editor.
    graph->addChangeListener (this);
    graph->addActionListener (this);
    // Prototypes must exist before the curve, since each band's magnitude is computed from its
    // prototype.
    graph->updateBandPrototype (Graph::allBands);
    graph->updateCurve (Graph::allBands);

    // With every control built and every value read, controls, meters and the analyzer are brought
    // up to date once before the timer takes over.
    updateControls();
    updateMeters();
    refreshAnalyzer();

    // The refresh timer starts last, once every control exists and holds its parameter's value.
    startTimer (guiRefreshTimer, guiRefreshMs);
}

// The timer stops with its base class, after the children are gone; both run on this thread.
JuceEditor::~JuceEditor() = default;

// The editor was built from a JucePlugin, so the stored processor reference is cast back to that
// type.
JucePlugin& JuceEditor::plugin() const noexcept { return static_cast<JucePlugin&> (processor); }

// Every component this editor makes draws with the plug-in's look-and-feel. Installing it here,
// on the message thread, and only when another one is installed, spares the open windows of
// other instances a needless look-and-feel change.
void JuceEditor::installLookAndFeel()
{
    // If no instance is available, the current default stays in place.
    if (auto* lookAndFeel = BrevaneLookAndFeel::getInstance())
        if (&juce::LookAndFeel::getDefaultLookAndFeel() != lookAndFeel)
            juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);
}

//==============================================================================
// The 54 controls, in the order they are stacked from back to front.
void JuceEditor::createControls()
{
    // Meters and labels sit furthest back; the step and mode buttons come last and are stacked on
    // top.
    createMeters();
    createLabels();
    createBandSliders();
    createFilterButtons();

    makeVisible (*this, outputSlider, "Output", -18.0, 18.0);
    makeVisible (*this, bypassButton, "new button").setButtonText (TRANS ("Bypass"));
    // The graph receives this editor, whose value copy it draws from.
    makeVisible (*this, graph, *this).setName ("new component");
    makeVisible (*this, settingsButton, "new button").setButtonText (TRANS ("Settings"));
    makeVisible (*this, abButton, "new button").setButtonText (TRANS ("Set A"));

    createBandSelectors();
    createClipIndicators();
    createStepButtons();
    makeVisible (*this, modeButton, "new button").setButtonText (TRANS ("LR"));
}

void JuceEditor::createMeters()
{
    const auto lit = embeddedImage (BinaryData::LevelMeterLitStrip_png, BinaryData::LevelMeterLitStrip_pngSize);
    const auto unlit = embeddedImage (BinaryData::LevelMeterUnlitStrip_png, BinaryData::LevelMeterUnlitStrip_pngSize);
    for (auto* meter : { &levelMeterLeft, &levelMeterRight })
        makeVisible (*this, *meter, lit, unlit).setName ("new component");
}

void JuceEditor::createLabels()
{
    const auto right = juce::Justification::centredRight;
    const auto centred = juce::Justification::centred;

    makeLabel (*this, meterLabelMinus60, TRANS ("-60"), right);
    makeLabel (*this, meterLabel0, TRANS ("0"), right);
    makeLabel (*this, meterLabelMinus40, TRANS ("-40"), right);
    makeLabel (*this, meterLabelMinus20, TRANS ("-20"), right);
    makeLabel (*this, outputGainLabel, TRANS ("Gain"), centred);
    makeLabel (*this, outLabel, TRANS ("Out"), centred);
    makeLabel (*this, gainLabel, TRANS ("Gain"), right);
    makeLabel (*this, freqLabel, TRANS ("Freq"), right);
    makeLabel (*this, bwLabel, TRANS ("BW"), right);
    makeLabel (*this, onOffLabel, TRANS ("On/Off"), right);
    makeLabel (*this, selectLabel, TRANS ("Select"), right);
}

void JuceEditor::createBandSliders()
{
    makeVisible (*this, freqSlider, "Freq", (double) Parameters::minFreq, (double) Parameters::maxFreq);
    makeVisible (*this, gainSlider, "Gain", -12.0, 12.0);
    makeVisible (*this, bwSlider, "BW", (double) Parameters::minBW, (double) Parameters::maxBW);
    makeVisible (*this, slopeSlider, "Slope", 6.0, 48.0);
}

void JuceEditor::createFilterButtons()
{
    using Icon = FilterButton::IconType;
    // One icon per band, from the low cut at band 0 to the high cut at band 6, with three bells in
    // between.
    constexpr Icon icons[] { FilterButton::lowCutIcon, FilterButton::lowShelfIcon, FilterButton::bellIcon,
                             FilterButton::bellIcon, FilterButton::bellIcon, FilterButton::highShelfIcon,
                             FilterButton::highCutIcon };

    // The loop reads icons[band], so filterButtons must not hold more entries than the seven
    // icons.
    for (size_t band = 0; band < filterButtons.size(); ++band)
    {
        filterButtons[band] = std::make_unique<FilterButton> ("new button");
        filterButtons[band]->iconType = icons[band];
        addAndMakeVisible (*filterButtons[band]);
        filterButtons[band]->setName ("new component");
    }
}

void JuceEditor::createBandSelectors()
{
    // Sharing one radio group keeps exactly one band selector on at a time.
    constexpr int bandSelectRadioGroup = 3;

    for (size_t band = 0; band < bandSelectButtons.size(); ++band)
    {
        auto& button = makeVisible (*this, bandSelectButtons[band], "new toggle button");
        button.setButtonText ({});
        button.setRadioGroupId (bandSelectRadioGroup);
        button.addListener (this);
        // Labels number the bands from 1, so band index 0 shows as "1".
        makeLabel (*this, bandSelectLabels[band], TRANS (juce::String ((int) band + 1)), juce::Justification::centred);
    }

    // The first band starts selected without a notification, so the editor's listener, already
    // registered, is not called during construction.
    bandSelectButtons.front()->setToggleState (true, juce::dontSendNotification);
}

void JuceEditor::createClipIndicators()
{
    const auto lit = embeddedImage (BinaryData::ClipLitImage_png, BinaryData::ClipLitImage_pngSize);
    const auto unlit = embeddedImage (BinaryData::ClipUnlitImage_png, BinaryData::ClipUnlitImage_pngSize);
    for (auto* indicator : { &clipIndicatorLeft, &clipIndicatorRight })
        makeVisible (*this, *indicator, lit, unlit).setName ("new component");
}

void JuceEditor::createStepButtons()
{
    for (auto* button : { &gainUpButton, &gainDownButton, &freqUpButton, &freqDownButton, &bwUpButton,
                          &bwDownButton, &slopeUpButton, &slopeDownButton })
        makeVisible (*this, *button, "new button");
}

//==============================================================================
void JuceEditor::setTooltips()
{
    bypassButton->setTooltip ("The bypass button switches bypass on or off. The bypass is a soft bypass, disabling the plugin, the volume stage and the monitor setting.");
    settingsButton->setTooltip ("The settings button opens the plugin settings menu.");
    abButton->setTooltip ("The set A/B button switches between settings A and B for comparison. All adjustments are automatically saved to the current set. Copying from one set to another is possible by pressing the Control key and the set A/B key at the same time.");
    modeButton->setTooltip ("The mode button controls the processing mode: LR: processing the stereo input, L: processing the left channel input, R: processing the right channel input, M: processing the mid channel input, S: processing the side channel input");
    graph->setTooltip ("This display shows the transfer curve of the equalizer. You can see the effect of the gain, frequency and BW. If enabled the spectrum analyzer is shown.");

    for (auto& button : filterButtons)
        button->setTooltip ("This switch toggles this filter on or off.");
    for (auto& button : bandSelectButtons)
        button->setTooltip ("This switch selects the controls for this filter.");

    outputSlider->setTooltip ("The gain slider controls the output gain of the equalizer. The gain ranges from -18 dB to +18 dB.");
    freqSlider->setTooltip ("The frequency slider controls the resonance or cut-off frequency for this filter. The frequency ranges from 16Hz to 20KHz.");
    gainSlider->setTooltip ("The gain slider controls the gain for this filter. The gain ranges from -12 dB to +12 dB.");
    bwSlider->setTooltip ("The BW slider controls the bandwidth for this filter. The bandwidth is scaled in octaves ranging from 0.1 to 4.0.");
    slopeSlider->setTooltip ("The slope slider controls the slope for the LP/HP filters. The slope is measured in dB/octave.");

    for (auto* meter : { levelMeterLeft.get(), levelMeterRight.get() })
        meter->setTooltip ("The level meters show the peak level of the output signal.");
    for (auto* indicator : { clipIndicatorLeft.get(), clipIndicatorRight.get() })
        indicator->setTooltip ("The clip indicator lights up if the output signal exceeds the maximum level. You can reset this indicator by clicking on it.");

    // Each up and down pair shares one text per quantity.
    const std::pair<juce::TextButton*, const char*> stepTips[] {
        { gainUpButton.get(), "The up/down switches adjusts the gain in small increments." },
        { gainDownButton.get(), "The up/down switches adjusts the gain in small increments." },
        { freqUpButton.get(), "The up/down switches adjusts the frequency in small increments." },
        { freqDownButton.get(), "The up/down switches adjusts the frequency in small increments." },
        { bwUpButton.get(), "The up/down switches adjusts the bandwidth in small increments." },
        { bwDownButton.get(), "The up/down switches adjusts the bandwidth in small increments." },
        { slopeUpButton.get(), "The up/down switches adjusts the slope in small increments." },
        { slopeDownButton.get(), "The up/down switches adjusts the slope in small increments." },
    };
    for (const auto& [button, tip] : stepTips)
        button->setTooltip (tip);
}

// Every slider holds its parameter's normalised value; the interval is one shown step.
void JuceEditor::setUpSliders()
{
    const auto horizontal = juce::Slider::LinearHorizontal;
    const auto right = juce::Slider::TextBoxRight;

    // With the gain display range of -12 to 12 dB, a step of 1/240 of the normalised range is
    // 24/240 = 0.1 dB.
    setUpSlider (*gainSlider, 1.0 / 240.0, horizontal, right, 60, *this);
    // A double click returns to 0.5, the middle of the symmetric range, which is 0 dB.
    gainSlider->setDoubleClickReturnValue (true, 0.5);
    // An interval of 0 leaves the frequency continuous.
    setUpSlider (*freqSlider, 0.0, horizontal, right, 60, *this);
    setUpSlider (*bwSlider, 1.0 / 39.0, horizontal, right, 60, *this);
    // Steps of 1/3 give four slope positions, 0, 1/3, 2/3 and 1, across the 6 to 48 dB per octave
    // display range.
    setUpSlider (*slopeSlider, 1.0 / 3.0, horizontal, right, 60, *this);

    const std::pair<juce::TextButton*, const char*> stepTexts[] {
        { gainUpButton.get(), "+" }, { gainDownButton.get(), "-" }, { freqUpButton.get(), "+" },
        { freqDownButton.get(), "-" }, { bwUpButton.get(), "+" },   { bwDownButton.get(), "-" },
        { slopeUpButton.get(), "+" }, { slopeDownButton.get(), "-" },
    };
    for (const auto& [button, text] : stepTexts)
        button->setButtonText (text);

    // Held down, these repeat their step; a slope step is too large to repeat.
    for (auto* button : { gainUpButton.get(), gainDownButton.get(), freqUpButton.get(), freqDownButton.get(),
                          bwUpButton.get(), bwDownButton.get() })
        button->setRepeatSpeed (250, 50, 15);

    // Over the output range of -18 to 18 dB, a step of 1/240 is 36/240 = 0.15 dB, and a double
    // click returns to 0.5, which is 0 dB.
    setUpSlider (*outputSlider, 1.0 / 240.0, juce::Slider::LinearVertical, juce::Slider::TextBoxAbove, 80, *this);
    outputSlider->setDoubleClickReturnValue (true, 0.5);
}

void JuceEditor::setUpButtons()
{
    for (auto& button : filterButtons)
    {
        // Filter buttons toggle on each click; the editor reads their toggle state as the band's
        // on and off value.
        button->setClickingTogglesState (true);
        button->addListener (this);
    }

    bypassButton->setClickingTogglesState (true);
    abButton->setClickingTogglesState (true);
    // Its text shows the set to switch to, not an on state, so it keeps one colour.
    abButton->setColour (juce::TextButton::textColourOnId, abButton->findColour (juce::TextButton::textColourOffId));
    // These two act on the press rather than the release, so the menu or mode change comes at
    // once.
    settingsButton->setTriggeredOnMouseDown (true);
    modeButton->setTriggeredOnMouseDown (true);

    // Filter buttons and band selectors are registered in their own setup, so they are not added
    // again here.
    for (auto* button : { bypassButton.get(), settingsButton.get(), abButton.get(), gainUpButton.get(),
                          gainDownButton.get(), freqUpButton.get(), freqDownButton.get(), bwUpButton.get(),
                          bwDownButton.get(), slopeUpButton.get(), slopeDownButton.get(), modeButton.get() })
        button->addListener (this);
}

void JuceEditor::setUpMeters()
{
    for (auto* meter : { levelMeterLeft.get(), levelMeterRight.get() })
    {
        // The release coefficient is set before the reset, so each meter starts from rest with its
        // final release.
        meter->releaseCoefficient = (double) meterReleaseCoefficient;
        meter->reset();
    }
}

// Whatever was queued while no editor was open is older than the values read here.
void JuceEditor::readParameterValues()
{
    // Each queued change is taken and dropped, leaving the queue empty for the timer's later
    // drains.
    plugin().parameterChangeQueue.drain ([] (int, float) {});

    const auto& parameters = plugin().getParameters();
    // Values are stored as normalised values, indexed by each parameter's own index.
    for (auto* parameter : parameters)
        storeParameterValue (parameter->getParameterIndex(), parameter->getValue());

    // Inserts one entry per parameter at the front, each -1, a value that no normalised value in 0
    // to 1 can equal.
    pendingValues.insertMultiple (0, -1.0f, parameters.size());
}
