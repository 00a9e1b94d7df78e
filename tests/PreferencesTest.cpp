#include "JucePlugin.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace
{
using Values = std::map<juce::String, juce::String>;

void writePreferences (const juce::File& file, const Values& values)
{
    juce::PropertiesFile::Options options;
    juce::PropertiesFile properties (file, options);
    for (const auto& [key, value] : values)
        properties.setValue (key, value);
    ASSERT_TRUE (properties.save());
}

// What is on disk, read without the store.
Values readPreferences (const juce::File& file)
{
    Values values;
    if (auto xml = juce::parseXML (file))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");
    return values;
}

const Values defaults {
    { PluginSettings::editorWidth, "642" },
    { PluginSettings::editorHeight, "370" },
    { PluginSettings::defaultUpsampling, "4" },
    { PluginSettings::analyzerEnabled, "1" },
    { PluginSettings::showTooltips, "1" },
};

struct PreferencesTest : testing::Test
{
    TempHome home;
    void TearDown() override { PluginSettings::deleteInstance(); }
};
} // namespace

TEST_F (PreferencesTest, PathsFollowTheUsersConfigurationAndHomeFolders)
{
    const auto& root = home.root();
    EXPECT_EQ (PluginSettings::currentFile(), root.getChildFile (".config/Corvelle/Corvelle.settings"));
    const auto older = PluginSettings::olderFiles();
    ASSERT_EQ (older.size(), 3);
    EXPECT_EQ (older[0], root.getChildFile (".config/Brevane_Corvelle/Brevane_Corvelle.settings"));
    EXPECT_EQ (older[1], root.getChildFile ("Corvelle/Corvelle.settings"));
    EXPECT_EQ (older[2], root.getChildFile ("Brevane_Corvelle/Brevane_Corvelle.settings"));
}

TEST_F (PreferencesTest, WithNoFileAnywhereTheDefaultsAreWrittenAndUsed)
{
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorWidth.load(), 642);
        EXPECT_EQ (plugin.editorHeight.load(), 370);
        EXPECT_EQ (plugin.upsamplingParam->get(), 4);
        EXPECT_TRUE (PluginSettings::isAnalyzerEnabled());
    }
    EXPECT_EQ (readPreferences (PluginSettings::currentFile()), defaults);
    for (const auto& f : PluginSettings::olderFiles())
        EXPECT_FALSE (f.exists());
}

TEST_F (PreferencesTest, EachOlderLocationAloneIsTakenOverAtOnceAndItsFolderDeleted)
{
    for (int location = 0; location < 3; ++location)
    {
        SCOPED_TRACE (location);
        PluginSettings::currentFile().deleteFile();
        const auto older = PluginSettings::olderFiles()[location];
        const Values stored { { PluginSettings::editorWidth, "900" }, { "someOtherKey", "kept" } };
        writePreferences (older, stored);
        older.getSiblingFile ("extra.txt").replaceWithText ("x");

        EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "900");

        EXPECT_EQ (readPreferences (PluginSettings::currentFile()), stored) << "saved at once, without defaults";
        EXPECT_FALSE (older.getParentDirectory().exists());
        PluginSettings::deleteInstance();
    }
}

TEST_F (PreferencesTest, OnlyTheFirstOlderLocationFoundIsTakenOver)
{
    const auto older = PluginSettings::olderFiles();
    writePreferences (older[0], { { PluginSettings::editorHeight, "400" } });
    writePreferences (older[2], { { PluginSettings::editorHeight, "500" } });

    JucePlugin plugin;
    EXPECT_EQ (plugin.editorHeight.load(), 400);
    EXPECT_FALSE (older[0].getParentDirectory().exists());
    EXPECT_TRUE (older[2].existsAsFile());
    EXPECT_EQ (readPreferences (older[2])[PluginSettings::editorHeight], "500");
}

TEST_F (PreferencesTest, AnEmptyCurrentFileGetsNoDefaults)
{
    PluginSettings::currentFile().create();
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorWidth.load(), 642);
        EXPECT_EQ (plugin.editorHeight.load(), 370);
        EXPECT_EQ (plugin.upsamplingParam->get(), 4);
        EXPECT_FALSE (PluginSettings::isAnalyzerEnabled());
        EXPECT_EQ (PluginSettings::getValue (PluginSettings::showTooltips, "1"), "1");
    }
    const Values onlySize { { PluginSettings::editorWidth, "642" }, { PluginSettings::editorHeight, "370" } };
    EXPECT_EQ (readPreferences (PluginSettings::currentFile()), onlySize);
}

TEST_F (PreferencesTest, StoredSizesAreParsedLikeAtoiAndLimited)
{
    struct Case
    {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] {
        { "2000", "100", 1024, 345 },
        { "5000", "590", 1024, 590 },
        { "abc", "", 600, 345 },
        { "800px", "-20", 800, 345 },
        { "99999999999999999999", "-99999999999999999999", 1024, 345 },
    };

    for (const auto& c : cases)
    {
        writePreferences (PluginSettings::currentFile(), { { PluginSettings::editorWidth, c.width }, { PluginSettings::editorHeight, c.height } });
        auto plugin = std::make_unique<JucePlugin>();
        EXPECT_EQ (plugin->editorWidth.load(), c.expectedWidth) << c.width;
        EXPECT_EQ (plugin->editorHeight.load(), c.expectedHeight) << c.height;
        plugin.reset();
        PluginSettings::currentFile().deleteFile();
    }
}

TEST_F (PreferencesTest, TheAnalyzerIsOnOnlyForExactlyOne)
{
    const std::pair<const char*, bool> cases[] { { "1", true }, { "0", false }, { "true", false }, { " 1", false }, { "", false } };
    for (auto [text, on] : cases)
    {
        PluginSettings::setValue (PluginSettings::analyzerEnabled, text);
        EXPECT_EQ (PluginSettings::isAnalyzerEnabled(), on) << text;
    }

    PluginSettings::deleteInstance();
    writePreferences (PluginSettings::currentFile(), { { PluginSettings::editorWidth, "700" } });
    EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "700");
    EXPECT_FALSE (PluginSettings::isAnalyzerEnabled()) << "a file without the key means off";
}

TEST_F (PreferencesTest, DestroyingOneOfTwoProcessorsSavesItsSizeAndTheOtherReopensTheStore)
{
    auto first = std::make_unique<JucePlugin>();
    auto second = std::make_unique<JucePlugin>();
    first->editorWidth = 800;
    first->editorHeight = 500;

    first.reset();
    EXPECT_EQ (readPreferences (PluginSettings::currentFile())[PluginSettings::editorWidth], "800");
    EXPECT_EQ (readPreferences (PluginSettings::currentFile())[PluginSettings::editorHeight], "500");

    EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "800");
    JucePlugin third;
    EXPECT_EQ (third.editorWidth.load(), 800);

    second.reset();
    EXPECT_EQ (readPreferences (PluginSettings::currentFile())[PluginSettings::editorWidth], "642")
        << "the second instance still held the size it opened with";
}

// Another instance's thread keeps reading while processors are created and destroyed, each
// destruction deleting the shared store: the reader must never see freed memory (ASan watches).
TEST_F (PreferencesTest, ReadersOnOtherThreadsSurviveTheStoreBeingDeleted)
{
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };

    std::thread reader ([&] {
        while (! stop.load())
        {
            const auto width = PluginSettings::getValue (PluginSettings::editorWidth, "642");
            EXPECT_TRUE (width == "642" || width == "700") << width;
            PluginSettings::isAnalyzerEnabled();
            ++reads;
        }
    });

    for (int i = 0; i < 30; ++i)
    {
        JucePlugin plugin;
        plugin.editorWidth = 700;
    }

    stop = true;
    reader.join();
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (readPreferences (PluginSettings::currentFile())[PluginSettings::editorWidth], "700");
}

// Unreadable or hostile files: the plug-in loads with its defaults and writes only where its own
// file lives.
TEST_F (PreferencesTest, UnreadableFilesGiveTheDefaults)
{
    const auto current = PluginSettings::currentFile();
    const juce::MemoryBlock garbage ("\x00\xff<PROPERTIES><VALUE name=", 25);

    current.getParentDirectory().createDirectory();
    current.replaceWithData (garbage.getData(), garbage.getSize());
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorWidth.load(), 642);
        EXPECT_EQ (plugin.upsamplingParam->get(), 4);
    }

    current.deleteFile();
    current.createDirectory(); // a folder where the file should be
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorHeight.load(), 370);
    }
    EXPECT_TRUE (current.isDirectory());
}

TEST_F (PreferencesTest, TakingOverALinkedOlderFolderNeverTouchesWhatItPointsTo)
{
    const auto outside = home.root().getChildFile ("elsewhere");
    outside.createDirectory();
    writePreferences (outside.getChildFile ("Corvelle.settings"), { { PluginSettings::editorWidth, "777" } });
    outside.getChildFile ("precious.txt").replaceWithText ("keep me");

    const auto olderFolder = PluginSettings::olderFiles()[1].getParentDirectory();
    ASSERT_TRUE (outside.createSymbolicLink (olderFolder, true));

    EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "777");
    EXPECT_FALSE (olderFolder.exists());
    EXPECT_TRUE (outside.getChildFile ("precious.txt").existsAsFile());
    EXPECT_TRUE (outside.getChildFile ("Corvelle.settings").existsAsFile());
}
