/*
 * Tests the preferences store behind PluginSettings: the paths it uses under a temporary home
 * folder, how it takes over a file from one of three older locations, which defaults it writes,
 * how it parses stored values, and how it copes with several processors and threads. Files are
 * written and read here through juce::PropertiesFile and raw XML rather than through the store, so
 * each check sees what actually reached disk. TearDown deletes the store's instance after every
 * test, and looping tests delete it between cases, so each load starts from the files alone.
 * snapshotOutsideTheStore lets a test prove that nothing but the expected paths was deleted or
 * changed.
 */
#include "JucePlugin.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

namespace
{
using Values = std::map<juce::String, juce::String>;

// Writes the given keys in the same properties XML the store reads. A failed save stops only this
// helper, not the calling test, because gtest's fatal assertions return from the function they are
// in.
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
    // A missing or unparsable file gives an empty map, so comparing it with expected values fails
    // visibly instead of crashing.
    Values values;
    if (auto xml = juce::parseXML (file))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");
    return values;
}

// The exact key set a fresh store writes; tests compare whole maps against it, so an extra or
// missing key also fails.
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
    // Dropping the instance makes the next test's store open the files under its own temporary
    // home.
    void TearDown() override { PluginSettings::deleteInstance(); }

    // Wipes everything, the store's folder included, between cases of one test, and recreates the
    // root so later paths can be built under it.
    void clearHome() const
    {
        home.root().deleteRecursively();
        home.root().createDirectory();
    }

    juce::String relative (const juce::File& f) const { return f.getRelativePathFrom (home.root()); }

    // Everything in the home folder but the store's own folder and the folders above it: each
    // path with a link's target or a file's content, so whatever is deleted or changed shows.
    Values snapshotOutsideTheStore() const
    {
        // The store's folder and its ancestors (for example .config) are created by the store
        // itself and so are left out. A sibling such as .config/Brevane_Corvelle is neither inside
        // nor above it and is recorded.
        const auto store = PluginSettings::currentFile().getParentDirectory();
        Values entries;
        // Links are not followed, so a linked folder shows as one entry with its target rather
        // than as copies of the files it points to.
        for (const auto& f : home.root().findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        {
            if (f == store || f.isAChildOf (store) || store.isAChildOf (f))
                continue;
            entries[relative (f)] = f.isSymbolicLink() ? "link to " + f.getLinkedTarget().getFullPathName()
                                    : f.isDirectory()  ? juce::String ("folder")
                                                       : "file " + f.loadFileAsString();
        }
        return entries;
    }
};
} // namespace

TEST_F (PreferencesTest, PathsFollowTheUsersConfigurationAndHomeFolders)
{
    const auto& root = home.root();
    EXPECT_EQ (PluginSettings::currentFile(), root.getChildFile (".config/Corvelle/Corvelle.settings"));
    const auto older = PluginSettings::olderFiles();
    // The three older locations, in the order they are searched (see
    // OnlyTheFirstOlderLocationFoundIsTakenOver).
    ASSERT_EQ (older.size(), 3);
    EXPECT_EQ (older[0], root.getChildFile (".config/Brevane_Corvelle/Brevane_Corvelle.settings"));
    EXPECT_EQ (older[1], root.getChildFile ("Corvelle/Corvelle.settings"));
    EXPECT_EQ (older[2], root.getChildFile ("Brevane_Corvelle/Brevane_Corvelle.settings"));
}

TEST_F (PreferencesTest, WithNoFileAnywhereTheDefaultsAreWrittenAndUsed)
{
    {
        // The file is read only after this scope ends, so whatever the processor saves when it is
        // destroyed is checked too.
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorWidth.load(), 642);
        EXPECT_EQ (plugin.editorHeight.load(), 370);
        EXPECT_EQ (plugin.upsamplingParam->get(), 4);
        EXPECT_TRUE (PluginSettings::isAnalyzerEnabled());
    }
    EXPECT_EQ (readPreferences (PluginSettings::currentFile()), defaults);
    // Loading the defaults creates nothing at any older location.
    for (const auto& f : PluginSettings::olderFiles())
        EXPECT_FALSE (f.exists());
}

// An older folder in the home folder may be one the user keeps files in: a migration deletes the
// older settings file, then the folder only when nothing else is left in it.
TEST_F (PreferencesTest, AMigrationDeletesOnlyTheOlderFileAndThenItsFolderIfEmpty)
{
    struct Case
    {
        const char* name;
        bool usersFiles, currentExists;
    };
    const Case cases[] {
        { "only the older file", false, false },
        { "the user's files beside it", true, false },
        { "the current file already there", true, true },
    };
    const Values stored { { PluginSettings::editorWidth, "900" }, { "someOtherKey", "kept" } };

    // Three locations times three cases gives nine runs, each from an empty home.
    for (int location = 0; location < 3; ++location)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", location " + juce::String (location));
            clearHome();
            const auto older = PluginSettings::olderFiles()[location];
            const auto folder = older.getParentDirectory();
            writePreferences (older, stored);
            if (c.usersFiles)
            {
                ASSERT_TRUE (folder.getChildFile ("mine.vrn").replaceWithText ("the user's preset"));
                ASSERT_TRUE (folder.getChildFile ("sub-folder/inside.vrn").create());
            }
            if (c.currentExists)
                writePreferences (PluginSettings::currentFile(), { { PluginSettings::editorWidth, "700" } });
            const auto before = snapshotOutsideTheStore();

            // Reading a value makes the store load. An existing current file wins ("700") and the
            // older file is then left as it is.
            EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), c.currentExists ? "700" : "900");

            // The only changes allowed outside the store: the older file goes, and its folder goes
            // only when the user's files are not in it.
            auto expected = before;
            if (! c.currentExists)
            {
                // someOtherKey is not a default, so equality shows that unknown keys carry over
                // and that no defaults were added.
                EXPECT_EQ (readPreferences (PluginSettings::currentFile()), stored) << "saved at once, without defaults";
                expected.erase (relative (older));
                if (! c.usersFiles)
                    expected.erase (relative (folder));
            }
            EXPECT_EQ (snapshotOutsideTheStore(), expected);
            // Forces the next case to load again instead of reusing this store.
            PluginSettings::deleteInstance();
        }
}

// Nothing in place of an older file is read through a link or deleted; the store starts with its
// defaults.
TEST_F (PreferencesTest, AnOlderFileThatIsALinkAFolderOrUnreadableIsLeftAlone)
{
    struct Case
    {
        const char* name;
        bool readableByRoot;
        // Puts a link, a folder or an unreadable file at the given older path.
        std::function<void (const juce::File& older)> place;
    };
    const Case cases[] {
        { "a link to a settings file", false,
          [&] (const juce::File& older) {
              const auto target = home.root().getChildFile ("elsewhere/Corvelle.settings");
              writePreferences (target, { { PluginSettings::editorWidth, "777" } });
              older.getParentDirectory().createDirectory();
              // The link is created at the older path and points to the settings file under
              // elsewhere.
              ASSERT_TRUE (target.createSymbolicLink (older, true));
          } },
        { "a folder", false,
          [] (const juce::File& older) { ASSERT_TRUE (older.getChildFile ("inside.vrn").create()); } },
        { "an unreadable file", true,
          [] (const juce::File& older) {
              writePreferences (older, { { PluginSettings::editorWidth, "777" } });
              // With mode 0 the file cannot be opened by anyone but root.
              ASSERT_EQ (chmod (older.getFullPathName().toRawUTF8(), 0), 0);
          } },
    };

    for (int location = 0; location < 3; ++location)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", location " + juce::String (location));
            // For root, chmod 0 does not block reading, so the case would test nothing.
            if (c.readableByRoot && geteuid() == 0)
                continue; // root reads every file whatever its permissions
            clearHome();
            c.place (PluginSettings::olderFiles()[location]);
            // A valid file with 888 at the next location: getting 642 rather than 888 shows that
            // the occupied location ended the search. Location 2 has no next one.
            if (location < 2) // a later location is not searched once this one holds something
                writePreferences (PluginSettings::olderFiles()[location + 1], { { PluginSettings::editorWidth, "888" } });
            const auto before = snapshotOutsideTheStore();

            EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "642");
            PluginSettings::deleteInstance();

            // Read after the instance is deleted, so what the store wrote is on disk: the plain
            // defaults.
            EXPECT_EQ (readPreferences (PluginSettings::currentFile()), defaults);
            // The link, its target, the folder, the unreadable file and the next location's file
            // are all untouched.
            EXPECT_EQ (snapshotOutsideTheStore(), before);
        }
}

TEST_F (PreferencesTest, OnlyTheFirstOlderLocationFoundIsTakenOver)
{
    const auto older = PluginSettings::olderFiles();
    writePreferences (older[0], { { PluginSettings::editorHeight, "400" } });
    writePreferences (older[2], { { PluginSettings::editorHeight, "500" } });

    JucePlugin plugin;
    EXPECT_EQ (plugin.editorHeight.load(), 400);
    // The folder of location 0 is gone because the migration emptied it.
    EXPECT_FALSE (older[0].getParentDirectory().exists());
    // Location 2 was never looked at, so its file and value stay.
    EXPECT_TRUE (older[2].existsAsFile());
    EXPECT_EQ (readPreferences (older[2])[PluginSettings::editorHeight], "500");
}

// Until the current file is written, the older one is the user's only copy.
TEST_F (PreferencesTest, AnOlderFileStaysWhenTheCurrentOneCannotBeWritten)
{
    const auto older = PluginSettings::olderFiles()[1];
    writePreferences (older, { { PluginSettings::editorWidth, "777" } });
    // A plain file is placed where the store's folder must go, so the current file cannot be
    // created.
    ASSERT_TRUE (PluginSettings::currentFile().getParentDirectory().getParentDirectory().createDirectory());
    ASSERT_TRUE (PluginSettings::currentFile().getParentDirectory().replaceWithText ("a file where the folder goes"));
    const auto before = snapshotOutsideTheStore();

    // The older value is still used for this session.
    EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "777") << "taken over all the same";
    EXPECT_EQ (snapshotOutsideTheStore(), before);
    // The older file is kept because nothing else holds its values yet.
    EXPECT_EQ (readPreferences (older)[PluginSettings::editorWidth], "777");
}

TEST_F (PreferencesTest, AnEmptyCurrentFileGetsNoDefaults)
{
    // An empty file counts as existing, so no defaults are written into it.
    PluginSettings::currentFile().create();
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorWidth.load(), 642);
        EXPECT_EQ (plugin.editorHeight.load(), 370);
        EXPECT_EQ (plugin.upsamplingParam->get(), 4);
        // An empty file has no analyzer key, and a missing key means off. showTooltips gives back
        // the caller's default only because it is absent.
        EXPECT_FALSE (PluginSettings::isAnalyzerEnabled());
        EXPECT_EQ (PluginSettings::getValue (PluginSettings::showTooltips, "1"), "1");
    }
    const Values onlySize { { PluginSettings::editorWidth, "642" }, { PluginSettings::editorHeight, "370" } };
    // Only the size keys appear: the processor writes its size when it is destroyed.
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
    // Width is kept within 600 to 1024 and height is at least 345. Examples: "abc" reads as 0 and
    // becomes 600; "800px" stops at the letters and gives 800; "-20" and "" become 345; the
    // twenty-digit values end up at the limits.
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
        // The plugin is destroyed before the file is deleted, because destroying it writes its
        // size again.
        plugin.reset();
        PluginSettings::currentFile().deleteFile();
    }
}

TEST_F (PreferencesTest, TheAnalyzerIsOnOnlyForExactlyOne)
{
    // Only the exact text "1" turns the analyzer on; "true", " 1" and "" do not.
    const std::pair<const char*, bool> cases[] { { "1", true }, { "0", false }, { "true", false }, { " 1", false }, { "", false } };
    for (auto [text, on] : cases)
    {
        PluginSettings::setValue (PluginSettings::analyzerEnabled, text);
        EXPECT_EQ (PluginSettings::isAnalyzerEnabled(), on) << text;
    }

    // Reopens the store from a file written without the analyzer key.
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

    // The first destruction deleted the shared store; this read reopens it from the file the
    // destruction just saved.
    EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "800");
    JucePlugin third;
    EXPECT_EQ (third.editorWidth.load(), 800);

    second.reset();
    // The second processor still holds the 642 it started with and overwrites the 800 when it is
    // destroyed.
    EXPECT_EQ (readPreferences (PluginSettings::currentFile())[PluginSettings::editorWidth], "642")
        << "the second instance still held the size it opened with";
}

// Another instance's thread keeps reading while processors are created and destroyed, each
// destruction deleting the shared store: the reader must never see freed memory (ASan watches).
TEST_F (PreferencesTest, ReadersOnOtherThreadsSurviveTheStoreBeingDeleted)
{
    // Shared between the reader thread and the test thread, so both are atomic.
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };

    std::thread reader ([&] {
        while (! stop.load())
        {
            const auto width = PluginSettings::getValue (PluginSettings::editorWidth, "642");
            // The reader can only see the default or the width that a processor saved.
            EXPECT_TRUE (width == "642" || width == "700") << width;
            PluginSettings::isAnalyzerEnabled();
            ++reads;
        }
    });

    // Thirty create-and-destroy cycles, each of which deletes the store while the reader runs.
    for (int i = 0; i < 30; ++i)
    {
        JucePlugin plugin;
        plugin.editorWidth = 700;
    }

    stop = true;
    reader.join();
    EXPECT_GT (reads.load(), 0);
    // The last destruction saved 700.
    EXPECT_EQ (readPreferences (PluginSettings::currentFile())[PluginSettings::editorWidth], "700");
}

// Unreadable or hostile files: the plug-in loads with its defaults and writes only where its own
// file lives.
TEST_F (PreferencesTest, UnreadableFilesGiveTheDefaults)
{
    const auto current = PluginSettings::currentFile();
    // The length is given explicitly because the bytes begin with a zero byte, which would end a C
    // string.
    const juce::MemoryBlock garbage ("\x00\xff<PROPERTIES><VALUE name=", 25);

    current.getParentDirectory().createDirectory();
    current.replaceWithData (garbage.getData(), garbage.getSize());
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorWidth.load(), 642);
        EXPECT_EQ (plugin.upsamplingParam->get(), 4);
    }

    current.deleteFile();
    // The processor has to load with a folder where its file should be, and must neither remove
    // nor replace it (checked below).
    current.createDirectory(); // a folder where the file should be
    {
        JucePlugin plugin;
        EXPECT_EQ (plugin.editorHeight.load(), 370);
    }
    EXPECT_TRUE (current.isDirectory());
}

// Read through the link, but the settings file behind it is not deleted, nor is the link.
TEST_F (PreferencesTest, TakingOverALinkedOlderFolderNeverTouchesWhatItPointsTo)
{
    const auto outside = home.root().getChildFile ("elsewhere");
    outside.createDirectory();
    writePreferences (outside.getChildFile ("Corvelle.settings"), { { PluginSettings::editorWidth, "777" } });
    outside.getChildFile ("precious.txt").replaceWithText ("keep me");

    const auto olderFolder = PluginSettings::olderFiles()[1].getParentDirectory();
    // The link is made at location 1's folder and points to elsewhere, which holds a settings file
    // and a file of the user's.
    ASSERT_TRUE (outside.createSymbolicLink (olderFolder, true));
    const auto before = snapshotOutsideTheStore();

    EXPECT_EQ (PluginSettings::getValue (PluginSettings::editorWidth, "642"), "777");
    // Unchanged snapshot: the link, the settings file behind it and precious.txt are all still
    // there.
    EXPECT_EQ (snapshotOutsideTheStore(), before);
}
