/*
 * Turns the settings menu's choices into actions on the processor, the editor and the stored
 * settings. show opens the menu asynchronously and run dispatches the chosen item. Loading and
 * saving go through askForFile, which allows one file dialog at a time and passes the choice
 * through requestFile, by default a native juce::FileChooser. Saving adds the .vrn extension and
 * asks again when that turns the name into an existing file. Callbacks that can fire after a menu
 * or dialog closes first check a SafePointer to the editor and do nothing once it is gone.
 */
#include "SettingsMenu.h"

#include "BundleResources.h"
#include "DocumentOpener.h"
#include "JuceEditor.h"
#include "PluginSettings.h"
#include "StateXml.h"

namespace
{
// No callback is given; the call returns at once, before the user dismisses the box.
void showError (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Error!", message, "OK", nullptr);
}
} // namespace

SettingsMenu::SettingsMenu (JuceEditor& owner, JucePlugin& processor)
    : requestFile ([this] (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen) {
          launchChooser (title, flags, std::move (onChosen));
      }),
      editor (owner), plugin (processor)
{
}

SettingsMenu::~SettingsMenu() = default;

juce::PopupMenu SettingsMenu::createMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (loadItem, "Load");
    menu.addItem (saveItem, "Save");
    menu.addSeparator();
    menu.addItem (analyzerItem, "Analyzer", true, PluginSettings::isAnalyzerEnabled());
    menu.addSeparator();
    menu.addItem (helpItem, "Help");
    menu.addItem (aboutItem, "About");
    menu.addSeparator();
    menu.addItem (tooltipsItem, "Show tooltips", true, PluginSettings::areTooltipsShown());
    return menu;
}

void SettingsMenu::show()
{
    // The menu's callback can arrive after the editor has been deleted; the SafePointer is null
    // then and the item is dropped.
    const juce::Component::SafePointer<JuceEditor> safeEditor (&editor);
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (editor.settingsButton.get()),
                                [this, safeEditor] (int itemId) {
                                    if (safeEditor != nullptr)
                                        run (itemId);
                                });
}

void SettingsMenu::run (int itemId)
{
    switch (itemId)
    {
        case loadItem: load(); break;
        case saveItem: save(); break;
        case analyzerItem: toggleAnalyzer(); break;
        // The help document is looked up in the bundle's resources folder each time the item is
        // chosen.
        case helpItem: openHelp (helpDocument (BundleResources::folder())); break;
        case aboutItem: editor.showAboutBox(); break;
        case tooltipsItem: toggleTooltips(); break;
        default: break;
    }
}

//==============================================================================
void SettingsMenu::launchChooser (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen)
{
    // Assigning a new chooser deletes any previous one. It opens with no initial file, filters by
    // settingsFilePattern and uses the native dialog without browsing into file packages.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), settingsFilePattern, true, false);

    const juce::Component::SafePointer<JuceEditor> safeEditor (&editor);
    chooser->launchAsync (flags, [safeEditor, onChosen = std::move (onChosen)] (const juce::FileChooser& closed) {
        if (safeEditor != nullptr)
            onChosen (closed.getResult());
    });
}

// A second dialog would replace the open one, which then closes without ever calling back.
void SettingsMenu::askForFile (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen)
{
    if (fileDialogOpen)
        return;

    fileDialogOpen = true;
    // The flag is cleared on every callback, cancelled or not, so the next request can open. A
    // cancelled dialog hands over an empty juce::File, which is not passed on.
    requestFile (title, flags, [this, onChosen = std::move (onChosen)] (const juce::File& file) {
        fileDialogOpen = false;
        if (file != juce::File())
            onChosen (file);
    });
}

// A file that cannot be read, is too large or holds no state of ours changes nothing.
void SettingsMenu::load()
{
    askForFile ("Open a settings file...", juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                [this] (const juce::File& file) { StateXml::loadSettingsFile (plugin, file); });
}

void SettingsMenu::save()
{
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;

    askForFile ("Save settings to...", flags, [this] (const juce::File& chosen) {
        // Examples: a typed preset becomes preset.vrn, preset.VRN stays as it is, and preset.txt
        // becomes preset.txt.vrn.
        const auto target = settingsFileFor (chosen);
        // Only a changed name needs asking: when target equals chosen, the dialog's own overwrite
        // warning already covered it.
        if (target != chosen && target.exists())
            saveAfterConfirming (target);
        else
            writeSettingsFile (target);
    });
}

juce::File SettingsMenu::settingsFileFor (const juce::File& chosen)
{
    const auto path = chosen.getFullPathName();
    if (chosen.getFileExtension().isNotEmpty() && path.toLowerCase().endsWith (".vrn"))
        return chosen;
    return juce::File (path + ".vrn");
}

// The dialog asked about the name the user typed; the name with ".vrn" appended may be another
// file that exists.
void SettingsMenu::saveAfterConfirming (const juce::File& target)
{
    const juce::Component::SafePointer<JuceEditor> safeEditor (&editor);
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle ("Replace file?")
                             .withMessage ("A file named " + target.getFileName() + " already exists. Do you want to replace it?")
                             .withButton ("OK")
                             .withButton ("Cancel");

    // Only result 1, the OK button, writes the file; Cancel or closing the box writes nothing.
    juce::AlertWindow::showAsync (options, [this, safeEditor, target] (int result) {
        if (safeEditor != nullptr && result == 1)
            writeSettingsFile (target);
    });
}

// The file is replaced only once the new one is complete; a failure keeps the old one and is
// reported.
void SettingsMenu::writeSettingsFile (const juce::File& target)
{
    if (! StateXml::saveSettingsFile (plugin, target))
        showError ("The settings could not be saved to " + target.getFileName() + ".");
}

//==============================================================================
// Either way the spectrum starts again from the bottom of the scale.
void SettingsMenu::toggleAnalyzer()
{
    // refreshAnalyzer works only while the analyzer setting is on. So it runs before the setting
    // is turned off, and after the setting is turned on.
    if (PluginSettings::isAnalyzerEnabled())
    {
        editor.graph->resetSpectrum();
        editor.refreshAnalyzer();
        PluginSettings::setValue (PluginSettings::analyzerEnabled, "0");
    }
    else
    {
        PluginSettings::setValue (PluginSettings::analyzerEnabled, "1");
        editor.graph->resetSpectrum();
        editor.refreshAnalyzer();
    }
}

void SettingsMenu::toggleTooltips()
{
    // The stored setting is read before the change, so the new state is its inverse. The tooltip
    // window is updated before the setting is written.
    const bool shown = ! PluginSettings::areTooltipsShown();
    editor.tooltipWindow.setTipsShown (shown);
    PluginSettings::setValue (PluginSettings::showTooltips, shown ? "1" : "0");
}

//==============================================================================
juce::File SettingsMenu::helpDocument (const juce::File& resourcesFolder) const
{
    // Only spaces in the plug-in name change: a name My EQ gives My_EQ.pdf.
    return resourcesFolder.getChildFile (plugin.getName().replaceCharacter (' ', '_') + ".pdf");
}

// A failure of the viewer to open an existing document is not reported.
void SettingsMenu::openHelp (const juce::File& document)
{
    // existsAsFile also turns away a directory of that name, which then gets the not-found
    // message.
    if (document.existsAsFile())
        DocumentOpener::open (document);
    else
        showError ("Help file " + document.getFileName() + " not found. Please re-install the software.");
}
