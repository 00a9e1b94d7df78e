#pragma once

#include "EditorFixture.h"

#include <utility>
#include <vector>

namespace juce
{
// JUCE's own step of its message loop (juce_events), which its modal loops run on Linux.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Delivers what JUCE has queued (modal callbacks among it), as the host's event loop would.
inline void deliverMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// What the host hears of the parameters: JUCE's VST 3 client listens to the processor exactly so.
class HostView : public juce::AudioProcessorListener
{
public:
    using Change = std::pair<int, float>;
    std::vector<Change> changes;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<Change> take() { return std::exchange (changes, {}); }
};

// Records every alert box JUCE makes while it is the default look-and-feel; the boxes themselves
// are JUCE's own.
class AlertRecorder : public juce::LookAndFeel_V2
{
public:
    struct Alert
    {
        juce::String title, message;
        juce::StringArray buttons;
        juce::MessageBoxIconType icon;
        juce::Component::SafePointer<juce::AlertWindow> window;
    };
    std::vector<Alert> alerts;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3,
                                          juce::MessageBoxIconType icon, int numButtons, juce::Component* associated) override
    {
        auto* window = juce::LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, icon, numButtons, associated);
        juce::StringArray buttons { button1, button2, button3 };
        buttons.removeRange (numButtons, 3);
        alerts.push_back ({ title, message, buttons, icon, window });
        return window;
    }

    // As a click on the alert's button with that text, its callback run at once.
    static void press (const Alert& alert, const juce::String& buttonText)
    {
        for (auto* child : alert.window->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == buttonText)
                button->onClick();
        deliverMessages();
    }

    void closeAll()
    {
        for (auto& alert : alerts)
            if (alert.window != nullptr)
                alert.window->exitModalState (0);
        deliverMessages();
    }
};

// The editor with the host's view of its parameter changes.
class CommandFixture : public EditorFixture
{
protected:
    HostView host;

    CommandFixture() { plugin->addListener (&host); }
    ~CommandFixture() override { plugin->removeListener (&host); }

    // A processor and editor fresh from construction, still heard by the host.
    void reopenFresh()
    {
        close();
        plugin->removeListener (&host);
        plugin = std::make_unique<JucePlugin>();
        plugin->addListener (&host);
        open();
        host.changes.clear();
    }

    // A click as JUCE delivers it: Button::triggerClick posts this command message to the button,
    // which checks it is enabled, toggles it as its settings say and tells its listeners.
    static void click (juce::Button& button, juce::ModifierKeys modifiers = {})
    {
        constexpr int buttonClickMessage = 0x2f3f4f99;
        const auto saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = modifiers;
        static_cast<juce::Component&> (button).handleCommandMessage (buttonClickMessage);
        juce::ModifierKeys::currentModifiers = saved;
    }

    std::vector<float> liveValues() const
    {
        std::vector<float> values;
        for (auto* parameter : plugin->getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    static std::vector<float> entries (const SettingsSet& set)
    {
        std::vector<float> values;
        for (int i = 0; i < set.size(); ++i)
            values.push_back (set.get (i));
        return values;
    }
};
