/*
 * Tests the editor's settings menu: the commands it lists, the settings it toggles, saving and
 * loading state files through a file dialog, and the Help and About commands. The fixture replaces
 * the menu's `requestFile` hook so that each request is recorded and then either answered at once
 * with `chosen` or held in `openDialog` until `answer` is called. It also installs an
 * `AlertRecorder` as the default look-and-feel, so alerts are captured and can be pressed by the
 * test. Tests run commands through `run`, `saveAs` and `load`, then compare files on disk,
 * `StateSnapshot`s, host change notifications and recorded alerts. After the editor is reopened,
 * `answerDialogs` must be called again to put the hook back.
 */
#include "BundleResources.h"
#include "CommandFixture.h"
#include "FileSizeLimit.h"
#include "StateFixtures.h"
#include "StateXml.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace Parameters;

// The first component of that type anywhere below the parent that matches.
template <typename ComponentType>
ComponentType* findIn (juce::Component& parent, std::function<bool (ComponentType&)> matches = [] (ComponentType&) { return true; })
{
    // Pre-order depth-first search: each child is tested before its own subtree, and a match deep
    // under an earlier child wins over a later sibling.
    for (auto* child : parent.getChildren())
    {
        if (auto* c = dynamic_cast<ComponentType*> (child); c != nullptr && matches (*c))
            return c;
        if (auto* found = findIn<ComponentType> (*child, matches))
            return found;
    }
    // Also reached when the parent has no children at all.
    return nullptr;
}

// JUCE's own file dialog (no native one is installed here), while one is open.
juce::FileChooserDialogBox* openFileDialog()
{
    // Null when nothing is modal, or when the modal component is something else, such as a
    // recorded alert.
    return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
}

// The settings menu with its file dialog answered by the test: each request is recorded and
// handed the file in `chosen` at once (an empty one: a cancelled dialog), or, while `holdDialogs`
// is set, left open until `answer`. Alerts are JUCE's own, recorded as they are made.
class SettingsMenuTest : public CommandFixture
{
protected:
    // One `requestFile` call, kept in call order so tests can count and check them, cancelled ones
    // included.
    struct Request
    {
        juce::String title;
        int flags;
    };

    AlertRecorder alertRecorder;
    // Initialised after `alertRecorder` but before the constructor body replaces the default, so
    // it holds the look-and-feel that was in place and the destructor can restore it.
    juce::LookAndFeel& editorLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    juce::File folder = home.root().getChildFile ("presets");
    juce::File chosen;
    std::vector<Request> requests;
    bool holdDialogs = false;
    // Non-null only while a held request has not been answered yet.
    std::function<void (const juce::File&)> openDialog;

    SettingsMenuTest()
    {
        // Created up front so `namesIn` can list it even in tests that never save.
        folder.createDirectory();
        answerDialogs();
    }

    ~SettingsMenuTest() override
    {
        // Alerts still open are closed while the recorder is still the default look-and-feel they
        // were made under.
        alertRecorder.closeAll();
        juce::LookAndFeel::setDefaultLookAndFeel (&editorLookAndFeel);
    }

    // Sets the hook on the current editor's settings menu, so after a reopen it has to be set
    // again.
    void answerDialogs()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&alertRecorder);
        // Recording comes before answering, so a request counts even when it is cancelled or still
        // held.
        editor->settingsMenu->requestFile = [this] (const juce::String& title, int flags, std::function<void (const juce::File&)> onChosen) {
            requests.push_back ({ title, flags });
            if (holdDialogs)
                openDialog = std::move (onChosen);
            else
                onChosen (chosen);
        };
    }

    void answer (const juce::File& file)
    {
        ASSERT_TRUE (openDialog != nullptr);
        // `openDialog` is cleared before the callback runs, so the menu may ask again from inside
        // it, and a second `answer` without a new request fails the assertion.
        std::exchange (openDialog, nullptr) (file);
    }

    // Runs the item directly, without opening the popup menu.
    void run (SettingsMenu::ItemId item) { editor->settingsMenu->run (item); }

    void saveAs (const juce::File& file)
    {
        // `chosen` stays set, so later requests are answered with the same file until it is
        // changed.
        chosen = file;
        run (SettingsMenu::saveItem);
    }

    void load (const juce::File& file)
    {
        chosen = file;
        run (SettingsMenu::loadItem);
    }

    // A click on the button of JUCE's file dialog with that text.
    static void press (juce::Component& dialog, const juce::String& text)
    {
        // Buttons are matched on their exact text, so "Save" and "Cancel" are told apart.
        auto* button = findIn<juce::Button> (dialog, [&] (juce::Button& b) { return b.getButtonText() == text; });
        ASSERT_NE (button, nullptr) << text;
        click (*button);
        // Runs what the click posted before the test looks at the result.
        deliverMessages();
    }

    const std::vector<AlertRecorder::Alert>& alerts() const { return alertRecorder.alerts; }

    static juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    static juce::StringArray namesIn (const juce::File& directory)
    {
        juce::StringArray names;
        for (const auto& f : directory.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        // Sorted, so the comparison does not depend on the order the file system lists entries in.
        names.sort (false);
        return names;
    }

    static void expectSameState (const StateSnapshot& actual, const StateSnapshot& expected)
    {
        // Sizes are checked first, so a mismatch stops before the loop can index past the shorter
        // list.
        ASSERT_EQ (actual.parameters.size(), expected.parameters.size());
        for (size_t i = 0; i < actual.parameters.size(); ++i)
            EXPECT_NEAR (actual.parameters[i], expected.parameters[i], 1.0e-6f) << "parameter " << i;
        // The switch's own entry is never stored.
        for (size_t i = 0; i < actual.setA.size(); ++i)
        {
            if (i == (size_t) enaAB)
                continue;
            EXPECT_EQ (actual.setA[i], expected.setA[i]) << "set A entry " << i;
            EXPECT_EQ (actual.setB[i], expected.setB[i]) << "set B entry " << i;
        }
    }

    void expectError (const juce::String& message)
    {
        // Exactly one, so a second, unexpected alert also fails.
        ASSERT_EQ (alerts().size(), 1u);
        const auto& alert = alerts().front();
        EXPECT_EQ (alert.title, "Error!");
        EXPECT_EQ (alert.message, message);
        EXPECT_EQ (alert.buttons, juce::StringArray ("OK"));
        EXPECT_EQ (alert.icon, juce::MessageBoxIconType::WarningIcon);
    }
};

// A popup item reduced to the fields that these tests compare.
struct MenuItem
{
    int id;
    juce::String text;
    bool ticked;

    bool operator== (const MenuItem& other) const { return id == other.id && text == other.text && ticked == other.ticked; }
};

std::ostream& operator<< (std::ostream& out, const MenuItem& item)
{
    // Lets gtest print items when a vector comparison fails.
    return out << item.id << " " << item.text << (item.ticked ? " (ticked)" : "");
}

// Separators as id 0.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Every entry that is not a separator must be enabled.
        EXPECT_TRUE (item.isSeparator || item.isEnabled);
        // Separators carry no meaningful id, so 0 stands for each of them in the expected list.
        items.push_back ({ item.isSeparator ? 0 : item.itemID, item.text, item.isTicked });
    }
    return items;
}

juce::String pdfInfo (const juce::File& pdf)
{
    juce::ChildProcess pdfinfo;
    // If `pdfinfo` cannot be started the result is empty, so the page count parses as 0 and the
    // page check fails.
    if (! pdfinfo.start (juce::StringArray { "pdfinfo", pdf.getFullPathName() }))
        return {};
    return pdfinfo.readAllProcessOutput();
}
} // namespace

TEST_F (SettingsMenuTest, TheMenuListsItsCommandsInOrderWithTicksFromTheSettings)
{
    // Both states are tried, so the ticks follow the stored settings rather than a fixed value.
    for (const bool on : { true, false })
    {
        PluginSettings::setValue (PluginSettings::analyzerEnabled, on ? "1" : "0");
        PluginSettings::setValue (PluginSettings::showTooltips, on ? "1" : "0");
        // Id 4 is not listed: the ids jump from 3 to 5 across the separator.
        const std::vector<MenuItem> expected { { 1, "Load", false },  { 2, "Save", false }, { 0, "", false },
                                               { 3, "Analyzer", on }, { 0, "", false },    { 5, "Help", false },
                                               { 6, "About", false }, { 0, "", false },    { 7, "Show tooltips", on } };
        EXPECT_EQ (itemsOf (editor->settingsMenu->createMenu()), expected);
    }
}

// Either way the spectrum starts again; the analyzer path is rebuilt while it is shown.
TEST_F (SettingsMenuTest, AnalyzerAndShowTooltipsToggleTheirStoredSettings)
{
    PluginSettings::setValue (PluginSettings::analyzerEnabled, "1");
    PluginSettings::setValue (PluginSettings::showTooltips, "1");
    // A reference, so `before` copies the counters and each pass measures only what one run added.
    const auto& requests = editor->graph->requests;

    for (const char* expected : { "0", "1", "0" })
    {
        const auto before = requests;
        // The analyzer starts enabled, so the passes go off, on, off.
        run (SettingsMenu::analyzerItem);
        EXPECT_EQ (PluginSettings::getValue (PluginSettings::analyzerEnabled, "?"), expected);
        EXPECT_EQ (PluginSettings::isAnalyzerEnabled(), juce::String (expected) == "1");
        EXPECT_EQ (requests.spectrumResets - before.spectrumResets, 1);
        EXPECT_EQ (requests.analyzerPaths - before.analyzerPaths, 1) << "refreshed while the analyzer is still, or already, on";
    }

    for (const char* expected : { "0", "1" })
    {
        run (SettingsMenu::tooltipsItem);
        const bool shown = juce::String (expected) == "1";
        EXPECT_EQ (PluginSettings::getValue (PluginSettings::showTooltips, "?"), expected);
        // The tooltip window follows the stored setting at once.
        EXPECT_EQ (editor->tooltipWindow.tipsAllowed(), shown);
    }
}

// The settings and mode menus open without a modal loop; a menu still open when the editor goes
// calls back into nothing.
TEST_F (SettingsMenuTest, BothMenusOpenAtTheirButtonsAndOutliveNoEditor)
{
    for (auto* button : { editor->modeButton.get(), editor->settingsButton.get() })
    {
        click (*button);
        // It returns true only if a menu was open, which shows the click opened one and returned
        // without a modal loop.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        deliverMessages();
    }

    click (*editor->modeButton);
    juce::PopupMenu::dismissAllActiveMenus();
    // The mode menu's callback is still pending when the editor closes.
    close();
    deliverMessages();
    // Closing with the menu dismissed must reach no parameter.
    EXPECT_TRUE (host.take().empty());
}

TEST_F (SettingsMenuTest, LoadAndSaveAskWithTheirTitlesAndACancelChangesNothing)
{
    changeEverything (*plugin);
    const StateSnapshot before (*plugin);
    // Cleared so that only changes caused by the two commands could show up.
    host.changes.clear();

    // `chosen` is still empty, so both requests are answered as cancelled.
    run (SettingsMenu::loadItem);
    run (SettingsMenu::saveItem);

    using Browser = juce::FileBrowserComponent;
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].title, "Open a settings file...");
    EXPECT_EQ (requests[0].flags, Browser::openMode | Browser::canSelectFiles);
    EXPECT_EQ (requests[1].title, "Save settings to...");
    // Only Save asks the dialog to warn about overwriting.
    EXPECT_EQ (requests[1].flags, Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting);

    EXPECT_TRUE (namesIn (folder).isEmpty());
    EXPECT_TRUE (StateSnapshot (*plugin) == before);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_TRUE (alerts().empty());
}

// A second dialog would replace the open one, which then never answers.
TEST_F (SettingsMenuTest, WhileAFileDialogIsOpenAnotherLoadOrSaveDoesNothing)
{
    // From here on, requests stay open until `answer`.
    holdDialogs = true;
    changeEverything (*plugin, 0);
    const StateSnapshot saved (*plugin);
    const auto session = folder.getChildFile ("session.vrn");

    run (SettingsMenu::saveItem);
    run (SettingsMenu::loadItem);
    run (SettingsMenu::saveItem);
    // The Load and the second Save came while the first dialog was open, so they did nothing.
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_TRUE (namesIn (folder).isEmpty());
    // The name is typed without an extension, so the file is written as session.vrn.
    answer (folder.getChildFile ("session"));
    EXPECT_EQ (contentOf (session), stateOf (*plugin)) << "the open dialog's answer is carried out";

    changeEverything (*plugin, 1);
    run (SettingsMenu::loadItem);
    run (SettingsMenu::saveItem);
    run (SettingsMenu::loadItem);
    // The Load is asked once the Save dialog has been answered; the following Save and Load are
    // ignored again.
    ASSERT_EQ (requests.size(), 2u) << "asked again once the first dialog closed";
    EXPECT_EQ (requests[1].title, "Open a settings file...");
    answer (session);
    expectSameState (StateSnapshot (*plugin), saved);

    run (SettingsMenu::loadItem);
    // An empty file is a cancelled dialog.
    answer ({});
    run (SettingsMenu::saveItem);
    // Requests three and four: the cancelled Load, then the Save that followed it.
    ASSERT_EQ (requests.size(), 4u) << "a cancelled dialog is closed too";
    EXPECT_EQ (requests[3].title, "Save settings to...");
    EXPECT_EQ (namesIn (folder), juce::StringArray ("session.vrn"));
    EXPECT_TRUE (alerts().empty());
}

// JUCE's own dialog stays open through another Load or Save, its answer is carried out, and a
// cancel closes it for good, so the next command asks again.
TEST_F (SettingsMenuTest, JucesOwnFileDialogStaysOpenUntilAnsweredOrCancelled)
{
    // The real dialog is needed, and a native dialog helper would take its place.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "zenity or kdialog would answer instead of JUCE's own dialog";
    close();
    open(); // with the real file dialog
    changeEverything (*plugin);

    run (SettingsMenu::saveItem);
    // A `SafePointer` becomes null if the dialog is deleted, so the checks below never touch a
    // freed component.
    const juce::Component::SafePointer<juce::FileChooserDialogBox> first (openFileDialog());
    ASSERT_NE (first, nullptr);
    run (SettingsMenu::loadItem);
    run (SettingsMenu::saveItem);
    // Lets anything the extra commands posted run before the dialog is checked again.
    deliverMessages();
    EXPECT_EQ (openFileDialog(), first.getComponent());
    ASSERT_NE (first, nullptr);

    auto* browser = findIn<juce::FileBrowserComponent> (*first);
    ASSERT_NE (browser, nullptr);
    // No extension is typed, so the Save writes typed.vrn.
    browser->setFileName (folder.getChildFile ("typed").getFullPathName());
    deliverMessages();
    press (*first, "Save");
    EXPECT_EQ (openFileDialog(), nullptr);
    EXPECT_EQ (contentOf (folder.getChildFile ("typed.vrn")), stateOf (*plugin));

    // Each command opens a fresh dialog, and a cancel closes it without writing anything.
    for (const auto item : { SettingsMenu::loadItem, SettingsMenu::saveItem })
    {
        run (item);
        auto* dialog = openFileDialog();
        ASSERT_NE (dialog, nullptr) << "asked again";
        press (*dialog, "Cancel");
        EXPECT_EQ (openFileDialog(), nullptr);
    }
    EXPECT_EQ (namesIn (folder), juce::StringArray ("typed.vrn"));
}

TEST_F (SettingsMenuTest, SaveAppendsVrnUnlessTheNameEndsWithIt)
{
    // ".vrn" is matched without regard to case: "preset.VRN" and "my.preset.Vrn" are kept as
    // typed, while "preset.txt" gains ".vrn".
    const std::pair<const char*, const char*> names[] {
        { "preset", "preset.vrn" },
        { "preset.txt", "preset.txt.vrn" },
        { "preset.VRN", "preset.VRN" },
        { "preset.vrn", "preset.vrn" },
        { "my.preset.Vrn", "my.preset.Vrn" },
    };

    changeEverything (*plugin);
    for (const auto& [typed, written] : names)
    {
        SCOPED_TRACE (typed);
        // Each name gets a folder of its own, so `namesIn` shows just the one file written for it.
        const auto place = folder.getChildFile (juce::String (typed) + "-folder");
        ASSERT_TRUE (place.createDirectory());

        saveAs (place.getChildFile (typed));

        EXPECT_EQ (namesIn (place), juce::StringArray (written));
        EXPECT_EQ (contentOf (place.getChildFile (written)), stateOf (*plugin)) << "the file is exactly the state block";
    }
    EXPECT_TRUE (alerts().empty());
}

TEST_F (SettingsMenuTest, SaveThenLoadRestoresEveryParameterAndBothSets)
{
    // Seeds 0 and 1 give different states, as the assertion below checks.
    changeEverything (*plugin, 0);
    const StateSnapshot saved (*plugin);
    saveAs (folder.getChildFile ("session"));

    changeEverything (*plugin, 1);
    ASSERT_FALSE (StateSnapshot (*plugin) == saved);
    host.changes.clear();

    load (folder.getChildFile ("session.vrn"));

    expectSameState (StateSnapshot (*plugin), saved);
    // At least 40 change notifications for the loaded state.
    EXPECT_GE (host.changes.size(), 40u) << "the host hears of the loaded values";

    // The mode button's text is refreshed on a tick, not when the state loads.
    tick();
    // The label list is indexed by the loaded mode value.
    EXPECT_EQ (editor->modeButton->getButtonText(), juce::String ("Process ") + juce::StringArray ("LR", "L", "R", "M", "S")[plugin->modeParam->get()]);
}

// Whatever the file, a load that finds no state of ours changes nothing and reports nothing, and
// the editor goes on working.
TEST_F (SettingsMenuTest, FilesWithoutAStateOfOursChangeNothing)
{
    changeEverything (*plugin);
    const auto valid = stateOf (*plugin);
    // Loads start from a fresh plugin; the hook is set again on the new editor.
    reopenFresh();
    answerDialogs();

    // The fixed seed makes the garbage the same on every run.
    juce::MemoryBlock garbage (3000);
    juce::Random random (42);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());

    auto huge = valid;
    // Grown one byte past the limit, with the new bytes zeroed, so the valid state in front is not
    // enough to load it.
    huge.setSize (StateXml::maxSettingsFileSize + 1, true); // a valid state, then zeros

    // 200000 opening tags that are never closed.
    const auto nested = handMadeContainer (juce::String::repeatedString ("<a>", 200000));
    // Entity b expands to eight copies of entity a.
    const auto entities = handMadeContainer (
        "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<1448038990 fxMode=\"&b;\"/>");

    const std::pair<const char*, juce::MemoryBlock> contents[] {
        { "empty", {} },
        { "truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "garbage", garbage },
        { "another plug-in's state", handMadeContainer ("<1448038991 fxMode=\"3\" fxGain0=\"5\"/>") },
        { "XML of another kind", handMadeContainer ("<PLUGIN fxMode=\"3\"/>") },
        { "deeply nested", nested },
        { "entities", entities },
        { "over 1 MiB", huge },
    };

    const StateSnapshot before (*plugin);
    // Each failed load must leave the state and the host untouched.
    const auto expectUnchanged = [&] (const juce::File& file) {
        load (file);
        EXPECT_TRUE (StateSnapshot (*plugin) == before);
        EXPECT_TRUE (host.take().empty());
    };

    for (const auto& [name, content] : contents)
    {
        SCOPED_TRACE (name);
        const auto file = folder.getChildFile (juce::String (name) + ".vrn");
        // Each content gets a file with the expected extension, so only the content decides the
        // outcome.
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        expectUnchanged (file);
    }

    {
        SCOPED_TRACE ("a folder, a missing file and a pipe nobody writes to");
        const auto directory = folder.getChildFile ("directory.vrn");
        ASSERT_TRUE (directory.createDirectory());
        expectUnchanged (directory);
        expectUnchanged (folder.getChildFile ("missing.vrn"));

        const auto pipe = folder.getChildFile ("pipe.vrn");
        // Opening a FIFO for reading blocks until a writer appears; the test finishes only if the
        // load does not wait for one.
        ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
        expectUnchanged (pipe);
    }
    EXPECT_TRUE (alerts().empty()) << "a failed load is not reported";

    // The limit leaves room: a state padded to exactly 1 MiB still loads.
    auto padded = valid;
    // Exactly at the limit, zero-padded after the state.
    padded.setSize (StateXml::maxSettingsFileSize, true);
    const auto file = folder.getChildFile ("padded.vrn");
    ASSERT_TRUE (file.replaceWithData (padded.getData(), padded.getSize()));
    load (file);
    // The padded file was loaded, since it differs from the fresh state.
    EXPECT_FALSE (StateSnapshot (*plugin) == before);

    click (*editor->bypassButton);
    // A click on the bypass button still toggles the parameter after all these loads.
    EXPECT_EQ (plugin->bypassParam->get(), ! before.parameters[bypass]) << "the editor still works";
}

TEST_F (SettingsMenuTest, AFileWithoutReadPermissionChangesNothing)
{
    // Permissions would not stop root, so the load would succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file whatever its permissions";

    changeEverything (*plugin);
    const auto file = folder.getChildFile ("locked.vrn");
    // Written directly, before the hook is set again and without any dialog.
    ASSERT_TRUE (StateXml::saveSettingsFile (*plugin, file));
    // Mode 0 takes every permission away, including read.
    ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0), 0);
    reopenFresh();
    answerDialogs();
    const StateSnapshot before (*plugin);

    load (file);

    EXPECT_TRUE (StateSnapshot (*plugin) == before);
    EXPECT_TRUE (alerts().empty());
}

// The old file stays as it was, and the user hears of the failure.
TEST_F (SettingsMenuTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    const auto preset = folder.getChildFile ("preset.vrn");
    saveAs (preset);
    const auto previous = contentOf (preset);
    changeEverything (*plugin);
    {
        // Scoped, so the limit is gone again before the file is read back.
        const FileSizeLimit diskFullAfter (100);
        saveAs (preset);
    }
    EXPECT_EQ (contentOf (preset), previous);
    // The only name is the old file, so nothing else is left in the folder.
    EXPECT_EQ (namesIn (folder), juce::StringArray ("preset.vrn")) << "no temporary file is left";
    expectError ("The settings could not be saved to preset.vrn.");
    // Cleared, so the next `expectError` sees only the next save's alert.
    alertRecorder.closeAll();
    alertRecorder.alerts.clear();

    const auto directory = folder.getChildFile ("empty folder.vrn");
    ASSERT_TRUE (directory.createDirectory());
    saveAs (directory);
    EXPECT_TRUE (directory.isDirectory()) << "a folder is never replaced";
    expectError ("The settings could not be saved to empty folder.vrn.");
    alertRecorder.closeAll();
    alertRecorder.alerts.clear();

    // Under /proc, creating a file fails whoever asks.
    saveAs (juce::File ("/proc/preset.vrn")); // a place nobody, not even root, may write to
    EXPECT_FALSE (juce::File ("/proc/preset.vrn").exists());
    expectError ("The settings could not be saved to preset.vrn.");
}

TEST_F (SettingsMenuTest, ASaveIntoAFolderWithoutWritePermissionKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere whatever the permissions";

    const auto preset = folder.getChildFile ("preset.vrn");
    saveAs (preset);
    const auto previous = contentOf (preset);
    // 0500 lets the folder be read and searched but not written to.
    ASSERT_EQ (chmod (folder.getFullPathName().toRawUTF8(), 0500), 0);
    changeEverything (*plugin);

    saveAs (preset);

    // Write access is given back before the checks, so the folder can be cleaned up even if an
    // expectation fails.
    chmod (folder.getFullPathName().toRawUTF8(), 0700);
    EXPECT_EQ (contentOf (preset), previous);
    expectError ("The settings could not be saved to preset.vrn.");
}

// The dialog asked about the typed name only; the name with ".vrn" appended is confirmed here.
TEST_F (SettingsMenuTest, AnExistingFileUnderTheAppendedNameIsReplacedOnlyWhenConfirmed)
{
    const auto preset = folder.getChildFile ("preset.vrn");
    // Any content that differs from a saved state will do.
    ASSERT_TRUE (preset.replaceWithText ("the user's older preset"));
    const auto old = contentOf (preset);
    changeEverything (*plugin);

    saveAs (folder.getChildFile ("preset"));
    // A question is asked before anything is written.
    ASSERT_EQ (alerts().size(), 1u);
    const auto& question = alerts().back();
    EXPECT_EQ (question.title, "Replace file?");
    EXPECT_EQ (question.message, "A file named preset.vrn already exists. Do you want to replace it?");
    EXPECT_EQ (question.buttons, juce::StringArray ("OK", "Cancel"));
    EXPECT_EQ (question.icon, juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (contentOf (preset), old) << "nothing is written before the answer";

    // Cancel leaves the older file as it was.
    AlertRecorder::press (question, "Cancel");
    EXPECT_EQ (contentOf (preset), old);

    saveAs (folder.getChildFile ("preset"));
    // OK on the new question writes the state over the older file.
    AlertRecorder::press (alerts().back(), "OK");
    EXPECT_EQ (contentOf (preset), stateOf (*plugin));
    EXPECT_EQ (namesIn (folder), juce::StringArray ("preset.vrn"));

    // Chosen under its own name, the dialog has asked already.
    ASSERT_TRUE (preset.replaceWithText ("older still"));
    // The chosen name already ends in .vrn, so no question is asked and the alert count stays at
    // two.
    saveAs (preset);
    EXPECT_EQ (alerts().size(), 2u);
    EXPECT_EQ (contentOf (preset), stateOf (*plugin));
}

// A dialog still open when the editor goes: its answer reaches nothing.
TEST_F (SettingsMenuTest, AnAnswerAfterTheEditorClosedDoesNothing)
{
    const auto preset = folder.getChildFile ("preset.vrn");
    ASSERT_TRUE (preset.replaceWithText ("kept"));
    saveAs (folder.getChildFile ("preset"));
    ASSERT_EQ (alerts().size(), 1u);

    // The question is still open when the editor goes.
    close();
    AlertRecorder::press (alerts().back(), "OK");
    EXPECT_EQ (preset.loadFileAsString(), "kept");

    // JUCE's own file dialog, open when the editor goes, closes without calling back.
    open();
    run (SettingsMenu::loadItem);
    // The real dialog is open and modal.
    EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
    close();
    // Lets the dialog close before the check.
    deliverMessages();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (SettingsMenuTest, TheHelpDocumentIsAPdfInTheBuiltBundle)
{
    // Comes from the build and points to the built bundle.
    const juce::File bundle (CORVELLE_BUNDLE);
    const auto library = bundle.getChildFile ("Contents/x86_64-linux/Brevane Corvelle.so");
    ASSERT_TRUE (library.existsAsFile());

    // The library inside Contents maps to the bundle's Resources folder.
    const auto resources = BundleResources::folderFor (library);
    EXPECT_EQ (resources, bundle.getChildFile ("Contents/Resources"));
    const auto document = editor->settingsMenu->helpDocument (resources);
    EXPECT_EQ (document.getFileName(), "Brevane_Corvelle.pdf");
    ASSERT_TRUE (document.existsAsFile());

    const auto info = pdfInfo (document);
    // The number after "Pages:" in pdfinfo's output; 0 if that line is missing.
    const int pages = info.fromFirstOccurrenceOf ("Pages:", false, false).trim().getIntValue();
    EXPECT_GE (pages, 1) << info;
}

TEST_F (SettingsMenuTest, AMissingHelpDocumentIsReportedWithTheExactText)
{
    // The bundle's resources without the document.
    const auto resources = home.root().getChildFile ("Brevane Corvelle.vst3/Contents/Resources");
    // A copy of the built Resources is made, then the help document is deleted from the copy.
    ASSERT_TRUE (juce::File (CORVELLE_BUNDLE).getChildFile ("Contents/Resources").copyDirectoryTo (resources));
    ASSERT_TRUE (editor->settingsMenu->helpDocument (resources).deleteFile());

    editor->settingsMenu->openHelp (editor->settingsMenu->helpDocument (resources));
    expectError ("Help file Brevane_Corvelle.pdf not found. Please re-install the software.");

    // From the menu, in a program that is no bundle.
    run (SettingsMenu::helpItem);
    ASSERT_EQ (alerts().size(), 2u);
    EXPECT_EQ (alerts().back().message, alerts().front().message);
}

TEST_F (SettingsMenuTest, AboutWidensTheWindowForTheBoxOnlyWhenNeeded)
{
    // As the table shows, a width below 680 becomes 680, a height below 391 becomes 391, and 700
    // by 400 is kept as it is.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> sizes[] {
        { { 0, 0, 642, 370 }, { 0, 0, 680, 391 } },
        { { 0, 0, 600, 345 }, { 0, 0, 680, 391 } },
        { { 0, 0, 600, 590 }, { 0, 0, 680, 590 } },
        { { 0, 0, 700, 400 }, { 0, 0, 700, 400 } },
    };

    for (const auto& [from, to] : sizes)
    {
        SCOPED_TRACE (from.toString());
        editor->setBounds (from);
        run (SettingsMenu::aboutItem);
        EXPECT_EQ (editor->getBounds(), to);
        EXPECT_TRUE (editor->aboutDialog->isVisible());
        // Closes the box again before the next size.
        editor->changeListenerCallback (editor->aboutDialog.get());
    }
}

// While the box is shown everything else is dimmed and disabled, refreshes included; a click on
// it brings the controls back, but not those the selected band does not use.
TEST_F (SettingsMenuTest, TheAboutBoxDisablesTheRestUntilAClickClosesIt)
{
    // Both settings are tried, because the box turns tooltips off and closing it must restore what
    // was stored.
    for (const char* tooltips : { "1", "0" })
    {
        SCOPED_TRACE (tooltips);
        PluginSettings::setValue (PluginSettings::showTooltips, tooltips);
        // A reference, so the loops see the editor's children as they are at each check.
        const auto& children = editor->getChildren();

        run (SettingsMenu::aboutItem);
        // Parameter changes while the box is shown must not enable anything.
        set (gain (0), 3.0f);
        set (selectedBand, 2.0f);
        tick();

        EXPECT_FALSE (editor->tooltipWindow.tipsAllowed());
        for (auto* child : children)
        {
            const bool isBox = child == editor->aboutDialog.get();
            EXPECT_EQ (child->isEnabled(), isBox);
            EXPECT_NEAR (child->getAlpha(), isBox ? 1.0f : 0.5f, 0.01f);
        }

        // Band 0 is selected before the box closes, so re-enabling must follow that band.
        set (selectedBand, 0.0f);
        tick();
        // The message the box sends on a click, delivered directly.
        editor->changeListenerCallback (editor->aboutDialog.get());

        EXPECT_FALSE (editor->aboutDialog->isVisible());
        EXPECT_EQ (editor->tooltipWindow.tipsAllowed(), juce::String (tooltips) == "1");
        for (auto* child : children)
            EXPECT_EQ (child->getAlpha(), 1.0f);
        EXPECT_FALSE (editor->gainSlider->isEnabled()) << "a cut band has no gain";
        EXPECT_TRUE (editor->freqSlider->isEnabled());
        EXPECT_TRUE (editor->settingsButton->isEnabled());
    }
}
