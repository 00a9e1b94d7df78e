#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>

// The per-user preferences store shared by every plug-in instance in the process. It is created
// on first use and deleted by every processor destructor; the next use creates it again from the
// file. Reads and writes go through getValue and setValue, which hold the store's lock for the
// whole access, so a destructor on another thread can never free the store under a reader.
class PluginSettings
{
public:
    // Keys of the preferences file.
    static constexpr const char* editorWidth = "Pk2HHpnjRtG";
    static constexpr const char* editorHeight = "9Z7zqoQPSvF";
    static constexpr const char* defaultUpsampling = "VEepOe0b0u1";
    static constexpr const char* analyzerEnabled = "PKsoEeXAF1w";
    static constexpr const char* showTooltips = "mEoP4dbts7h";

    ~PluginSettings();

    // Any thread but the audio thread. Creates the store if needed.
    static juce::String getValue (const juce::String& key, const juce::String& defaultValue);
    static void setValue (const juce::String& key, const juce::String& value);

    // Any thread, the audio thread included: never blocks. Mirrors the analyzer key as every
    // reader of the store would see it ("1" is on, anything else or nothing is off).
    static bool isAnalyzerEnabled() noexcept { return analyzerShown.load (std::memory_order_relaxed); }

    // Any thread but the audio thread. Whether tooltips are shown ("1", the default, is on).
    static bool areTooltipsShown() { return getValue (showTooltips, "1") == "1"; }

    // Takes the store out of the process, saves it and deletes it.
    static void deleteInstance();

    // Where the store lives on this platform; the older locations in the order they are examined.
    static juce::File currentFile();
    static juce::Array<juce::File> olderFiles();

private:
    PluginSettings() = default;

    // Returns the store, creating it on first use; null only to a nested request made while the
    // store is being created on the same thread. The pointer lasts only until the next
    // deleteInstance, which another thread may run at any time, so callers outside go through
    // getValue and setValue, which hold the lock.
    static PluginSettings* getInstance();

    // Closes the file (saving pending changes) and opens it again, taking it over from an older
    // location or writing the defaults when it is missing.
    void reopen();

    void publishAnalyzerSetting();
    static juce::CriticalSection& lock();

    std::unique_ptr<juce::PropertiesFile> file;

    static std::atomic<PluginSettings*> instance;
    static bool creating;
    static std::atomic<bool> analyzerShown;
};
