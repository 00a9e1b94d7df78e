#include "PluginSettings.h"

#include <array>

std::atomic<PluginSettings*> PluginSettings::instance { nullptr };
bool PluginSettings::creating = false;
std::atomic<bool> PluginSettings::analyzerShown { false };

namespace
{
const juce::String applicationSupport ("Application Support");
const juce::String preferences ("Preferences");

// "Brevane Corvelle" without the maker word, spaces made underscores.
juce::String baseName()
{
    return juce::String (JucePlugin_Name).fromFirstOccurrenceOf ("Brevane ", false, false).replaceCharacter (' ', '_');
}

juce::PropertiesFile::Options optionsFor (const juce::String& name, const juce::String& subFolder)
{
    juce::PropertiesFile::Options options;
    options.applicationName = name;
    options.folderName = name;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = subFolder;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

// On macOS JUCE puts the file where the store expects it. Elsewhere JUCE ignores the library
// sub-folder, so "Application Support" maps to the XDG configuration folder and "Preferences"
// to the home folder.
juce::File fileFor (const juce::String& name, const juce::String& subFolder)
{
#if JUCE_MAC
    return optionsFor (name, subFolder).getDefaultFile();
#else
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::File root = home;

    if (subFolder == applicationSupport)
    {
        const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        root = juce::File::isAbsolutePath (xdg) ? juce::File (xdg) : home.getChildFile (".config");
    }

    return root.getChildFile (name).getChildFile (name + ".settings");
#endif
}

struct Location
{
    juce::String name, subFolder;
};

// Only a plain file we can read is taken over: a link, a folder or an unreadable file in its
// place is not ours to read or delete.
bool isOlderSettingsFile (const juce::File& olderFile)
{
    return ! olderFile.isSymbolicLink() && olderFile.existsAsFile() && olderFile.hasReadAccess();
}

// Older folders in the home folder may hold the user's own files: only the settings file goes,
// then the folder if that left it empty. Nothing is deleted through a linked folder.
void removeOlderFile (const juce::File& olderFile)
{
    const auto folder = olderFile.getParentDirectory();

    if (! folder.isSymbolicLink() && olderFile.deleteFile())
        folder.deleteFile(); // removes a folder only when it is empty
}

std::array<Location, 3> olderLocations()
{
    const auto older = "Brevane_" + baseName();
    return { { { older, applicationSupport }, { baseName(), preferences }, { older, preferences } } };
}
} // namespace

juce::File PluginSettings::currentFile() { return fileFor (baseName(), applicationSupport); }

juce::Array<juce::File> PluginSettings::olderFiles()
{
    juce::Array<juce::File> files;
    for (const auto& location : olderLocations())
        files.add (fileFor (location.name, location.subFolder));
    return files;
}

juce::CriticalSection& PluginSettings::lock()
{
    static juce::CriticalSection storeLock;
    return storeLock;
}

PluginSettings* PluginSettings::getInstance()
{
    if (auto* store = instance.load (std::memory_order_acquire))
        return store;

    const juce::ScopedLock sl (lock());

    if (auto* store = instance.load (std::memory_order_acquire))
        return store;

    if (creating)
        return nullptr;

    creating = true;
    auto* store = new PluginSettings();
    store->reopen();
    instance.exchange (store);
    creating = false;
    return store;
}

void PluginSettings::deleteInstance()
{
    const juce::ScopedLock sl (lock());
    delete instance.exchange (nullptr);
}

PluginSettings::~PluginSettings()
{
    reopen();
    file.reset();

    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

juce::String PluginSettings::getValue (const juce::String& key, const juce::String& defaultValue)
{
    const juce::ScopedLock sl (lock());

    if (auto* store = getInstance())
        return store->file->getValue (key, defaultValue);

    return defaultValue;
}

void PluginSettings::setValue (const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock sl (lock());

    if (auto* store = getInstance())
    {
        store->file->setValue (key, value);
        store->publishAnalyzerSetting();
    }
}

void PluginSettings::reopen()
{
    file.reset();
    file = std::make_unique<juce::PropertiesFile> (currentFile(), optionsFor (baseName(), applicationSupport));

    if (! file->getFile().exists())
    {
        bool migrated = false;

        for (const auto& location : olderLocations())
        {
            const auto olderFile = fileFor (location.name, location.subFolder);

            // The first location holding anything under that name ends the search; only a
            // readable plain file there is taken over.
            if (! olderFile.exists() && ! olderFile.isSymbolicLink())
                continue;

            if (isOlderSettingsFile (olderFile))
            {
                const juce::PropertiesFile older (olderFile, optionsFor (location.name, location.subFolder));
                file->addAllPropertiesFrom (older);
                // The older file is the user's only copy until the new one is written.
                if (file->save())
                    removeOlderFile (olderFile);
                migrated = true;
            }
            break;
        }

        if (! migrated)
        {
            file->setValue (editorWidth, "642");
            file->setValue (editorHeight, "370");
            file->setValue (defaultUpsampling, "4");
            file->setValue (analyzerEnabled, "1");
            file->setValue (showTooltips, "1");
        }
    }

    publishAnalyzerSetting();
}

void PluginSettings::publishAnalyzerSetting()
{
    analyzerShown.store (file->getValue (analyzerEnabled, "0") == "1", std::memory_order_relaxed);
}
