#pragma once

#include "AboutDialog.h"
#include "BWSlider.h"
#include "EditorValues.h"
#include "FilterButton.h"
#include "FreqSlider.h"
#include "GainSlider.h"
#include "Graph.h"
#include "LevelMeter.h"
#include "PeakMeter.h"
#include "SettingsMenu.h"
#include "SlopeSlider.h"

#include "JucePlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>

// The plug-in's window: the Graph, the band and output controls, the meters and the buttons.
// It shows the parameters through its own value copy, which its timer refreshes from the
// processor's change queue; every edit goes to a parameter and comes back that way. Built, used
// and destroyed on the message thread.
class JuceEditor : public juce::AudioProcessorEditor,
                   public juce::MultiTimer,
                   public juce::Slider::Listener,
                   public juce::ChangeListener,
                   public juce::ActionListener,
                   public juce::Button::Listener
{
public:
    static constexpr int guiRefreshTimer = 0;
    static constexpr int guiRefreshMs = 33;
    static constexpr int tooltipDelayMs = 700;
    static constexpr int tooltipsOffDelayMs = 0x7fffffff;
    static constexpr float meterReleaseCoefficient = 0.92682981f;

    explicit JuceEditor (JucePlugin&);
    ~JuceEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The commands of the controls, the Graph and the About box.
    void sliderValueChanged (juce::Slider*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void actionListenerCallback (const juce::String&) override;
    void buttonClicked (juce::Button*) override;

    // Timer 0: meters, analyzer, then the queued parameter changes.
    void timerCallback (int timerID) override;

    // Writes one parameter's normalised value into the value copy. A non-finite value stands for
    // the parameter's default and anything outside 0..1 is limited, so no control or drawing ever
    // sees NaN or a value out of its range.
    void storeParameterValue (int index, float normalisedValue);

    // Sets every control from the value copy without notification.
    void updateControls();

    // Rebuilds the analyzer path while the analyzer is shown.
    void refreshAnalyzer();

    // Puts the spectrum back at the floor while the analyzer is shown: after a release or a prepare.
    void restartSpectrum();

    // Moves the meters and clip indicators to the peaks the processor gathered since last time.
    void updateMeters();

    // The About command: widens the window for the box when needed, shows it and dims and
    // disables every other child until a click on the box closes it again.
    void showAboutBox();

    // The mode button's menu, with the current mode ticked, and what a choice from it does
    // (0, a dismissed menu, nothing).
    juce::PopupMenu createModeMenu() const;
    void chooseMode (int itemId);

    const EditorValues& editorValues() const noexcept { return values; }

    // Tooltips are off by an endless delay, which JUCE's 32-bit millisecond clock wraps after about
    // 25 days of uptime; so while they are off, or the About box is in front, no control has a tip.
    class EditorTooltipWindow : public juce::TooltipWindow
    {
    public:
        // The tips open inside the editor rather than as windows of their own: a desktop window
        // of the plug-in's own breaks the host's embedded view on Linux.
        explicit EditorTooltipWindow (JuceEditor& owner) : juce::TooltipWindow (&owner), editor (owner) {}

        void setTipsShown (bool shown);
        bool tipsAllowed() const;
        juce::String getTipFor (juce::Component&) override;

    private:
        const JuceEditor& editor;
        bool tipsShown = true;
    };

private:
    // What one tick's changes call for, beyond storing them.
    struct TickChanges
    {
        static constexpr int noBand = 255;

        bool controlsChanged = false;
        bool gridChanged = false;
        bool curveChanged = false;
        bool prototypeChanged = false;
        bool colourChanged = false;
        int bandTarget = noBand;

        void bandChanged (int band) noexcept;
    };

    EditorValues values;
    juce::Array<float> pendingValues;

public:
    // The window's parts. Declared in this order, the controls go first when the editor is
    // destroyed, then the tooltip window, the About box and the resize corner.
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    std::unique_ptr<AboutDialog> aboutDialog;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    EditorTooltipWindow tooltipWindow { *this };

private:
    int meterIdleTicks = 0;
    uint32_t handledResetRequests = 0;

public:
    // The 54 controls in creation order, which is also their order from back to front.
    std::unique_ptr<LevelMeter> levelMeterLeft, levelMeterRight;
    std::unique_ptr<juce::Label> meterLabelMinus60, meterLabel0, meterLabelMinus40, meterLabelMinus20;
    std::unique_ptr<juce::Label> outputGainLabel, outLabel;
    std::unique_ptr<juce::Label> gainLabel, freqLabel, bwLabel, onOffLabel, selectLabel;
    std::unique_ptr<FreqSlider> freqSlider;
    std::unique_ptr<GainSlider> gainSlider;
    std::unique_ptr<BWSlider> bwSlider;
    std::unique_ptr<SlopeSlider> slopeSlider;
    std::array<std::unique_ptr<FilterButton>, Parameters::numBands> filterButtons;
    std::unique_ptr<GainSlider> outputSlider;
    std::unique_ptr<juce::TextButton> bypassButton;
    std::unique_ptr<Graph> graph;
    std::unique_ptr<juce::TextButton> settingsButton, abButton;
    std::array<std::unique_ptr<juce::ToggleButton>, Parameters::numBands> bandSelectButtons;
    std::array<std::unique_ptr<juce::Label>, Parameters::numBands> bandSelectLabels;
    std::unique_ptr<PeakMeter> clipIndicatorLeft, clipIndicatorRight;
    std::unique_ptr<juce::TextButton> gainUpButton, gainDownButton, freqUpButton, freqDownButton;
    std::unique_ptr<juce::TextButton> bwUpButton, bwDownButton, slopeUpButton, slopeDownButton;
    std::unique_ptr<juce::TextButton> modeButton;

    // Declared last, so it goes first: a file dialog still open is closed before the controls go.
    std::unique_ptr<SettingsMenu> settingsMenu;

private:
    JucePlugin& plugin() const noexcept;

    void installLookAndFeel();
    void createControls();
    void createMeters();
    void createLabels();
    void createBandSliders();
    void createFilterButtons();
    void createBandSelectors();
    void createClipIndicators();
    void createStepButtons();
    void setTooltips();
    void setUpSliders();
    void setUpButtons();
    void setUpMeters();
    void readParameterValues();

    // Layout, one function per region of the window, for the size W x H.
    juce::Rectangle<int> layoutArea() const;
    void layOutMeters (int W, int H);
    void layOutBandRows (int W, int H);
    void layOutSliderRows (int W, int H);
    void layOutOutput (int W, int H);
    void layOutTopBar (int W);
    void layOutGraph (int W, int H);
    void layOutOverlays (int W, int H);

    // The tick's steps.
    void handleResetRequests();
    void takePendingValues();
    TickChanges storePendingValues();
    void applyChanges (const TickChanges&, bool analyzerShown);

    void updateBandControls (int band);
    void showBandKindControls();
    void showMeterPeaks (float left, float right);
    void letIdleMetersFall();

    // The commands.
    int selectedBandFromButtons() const;
    void bandSliderMoved (juce::Slider&);
    void abButtonClicked();
    void copyLiveValuesToBothSets();
    void stepButtonClicked (juce::Button&);
    void showModeMenu();
    void cycleZoom();
    void closeAboutBox();
    void setOtherChildrenActive (bool active);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceEditor)
};
