#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class JuceEditor;
class JucePlugin;

// The menu of the editor's "Settings" button: settings files, the analyzer, help, the About box
// and tooltips. The menu and the file dialogs are asynchronous; each command runs when its dialog
// closes, and only while the editor that asked for it still exists. Message thread only.
class SettingsMenu
{
public:
    enum ItemId
    {
        loadItem = 1,
        saveItem = 2,
        analyzerItem = 3,
        helpItem = 5,
        aboutItem = 6,
        tooltipsItem = 7
    };

    static constexpr const char* settingsFilePattern = "*.vrn";

    SettingsMenu (JuceEditor&, JucePlugin&);
    ~SettingsMenu();

    // Built anew for every press, with the ticks of the current settings.
    juce::PopupMenu createMenu() const;

    // Shows the menu at the settings button and runs the chosen command.
    void show();

    // Runs the command of a menu item; 0 (a dismissed menu) and unknown ids do nothing.
    void run (int itemId);

    // Asks the user for a file (dialog title, juce::FileBrowserComponent flags) and hands the
    // choice on once the dialog closes: an empty juce::File when it was cancelled. Tests put
    // their choice here.
    using FileRequest = std::function<void (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen)>;
    FileRequest requestFile;

    // The help document in the given Resources folder, named after the plug-in.
    juce::File helpDocument (const juce::File& resourcesFolder) const;

    // Opens the document, or tells the user that it is missing.
    void openHelp (const juce::File& document);

private:
    // The name a chosen file is saved under: with ".vrn" appended unless it already ends so.
    static juce::File settingsFileFor (const juce::File& chosen);

    void load();
    void save();
    void saveAfterConfirming (const juce::File& target);
    void writeSettingsFile (const juce::File& target);
    void toggleAnalyzer();
    void toggleTooltips();

    // Runs the command with the file chosen; does nothing while another file dialog is open.
    void askForFile (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen);
    void launchChooser (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen);

    JuceEditor& editor;
    JucePlugin& plugin;

    // Kept until its dialog closes; deleting it closes the dialog without calling back.
    std::unique_ptr<juce::FileChooser> chooser;
    bool fileDialogOpen = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsMenu)
};
