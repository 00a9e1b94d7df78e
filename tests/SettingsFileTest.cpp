/*
 * Tests StateXml's preset files against JucePlugin. A saved file must hold exactly the
 * getStateInformation bytes and must load to the same state that setStateInformation gives. A save
 * must either replace an older file completely or leave it untouched, with no extra file in the
 * folder. Loading anything that is not this plug-in's state must change nothing. namesInFolder
 * lists the folder after each save so that leftover files show up.
 */
#include "FileSizeLimit.h"
#include "JucePlugin.h"
#include "StateFixtures.h"
#include "StateXml.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace
{
struct SettingsFileTest : testing::Test
{
    TempHome home;
    juce::File folder = home.root().getChildFile ("presets");
    juce::File preset = folder.getChildFile ("preset.vrn");
    std::unique_ptr<JucePlugin> plugin = std::make_unique<JucePlugin>();

    // The folder is created before each test; failing here stops the test.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

    juce::MemoryBlock contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // The listing is non-recursive and includes directories, so any stray file or folder beside
    // the preset changes the list.
    juce::StringArray namesInFolder()
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (f.getFileName());
        return names;
    }
};
} // namespace

TEST_F (SettingsFileTest, AFileHoldsExactlyTheStateBlockAndLoadsLikeTheHostState)
{
    changeEverything (*plugin);
    ASSERT_TRUE (StateXml::saveSettingsFile (*plugin, preset));
    const auto block = stateOf (*plugin);
    EXPECT_EQ (contentOf (preset), block);
    EXPECT_EQ (namesInFolder(), juce::StringArray ("preset.vrn"));

    JucePlugin fromFile, fromHost;
    ASSERT_TRUE (StateXml::loadSettingsFile (fromFile, preset));
    fromHost.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (StateSnapshot (fromFile) == StateSnapshot (fromHost));
    // The file's state must also differ from a fresh instance; otherwise the equality above could
    // hold with nothing loaded.
    EXPECT_FALSE (StateSnapshot (fromFile) == StateSnapshot (JucePlugin()));
}

TEST_F (SettingsFileTest, SavingReplacesALongerFileCompletely)
{
    // 200000 filler bytes, far longer than the state, so any tail of the old file left behind
    // breaks the equality below.
    juce::MemoryBlock junk (200000);
    junk.fillWith (0x5a);
    ASSERT_TRUE (preset.replaceWithData (junk.getData(), junk.getSize()));

    ASSERT_TRUE (StateXml::saveSettingsFile (*plugin, preset));
    EXPECT_EQ (contentOf (preset), stateOf (*plugin));
    EXPECT_EQ (namesInFolder(), juce::StringArray ("preset.vrn"));
}

TEST_F (SettingsFileTest, AFailedSaveLeavesThePreviousFileAndNoTemporaryFile)
{
    ASSERT_TRUE (StateXml::saveSettingsFile (*plugin, preset));
    const auto previous = contentOf (preset);

    changeEverything (*plugin);
    {
        // The limit holds only inside this block, so the first save above and the checks after it
        // run without it.
        const FileSizeLimit diskFullAfter (100);
        EXPECT_FALSE (StateXml::saveSettingsFile (*plugin, preset));
    }

    EXPECT_EQ (contentOf (preset), previous);
    EXPECT_EQ (namesInFolder(), juce::StringArray ("preset.vrn"));

    const auto missingFolder = folder.getChildFile ("gone/preset.vrn");
    EXPECT_FALSE (StateXml::saveSettingsFile (*plugin, missingFolder));
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE (missingFolder.getParentDirectory().exists());
}

TEST_F (SettingsFileTest, FilesThatHoldNoStateOfOursChangeNothing)
{
    changeEverything (*plugin);
    const auto valid = stateOf (*plugin);

    auto otherMagic = valid;
    // Only the first byte changes, so the rest of the container stays valid.
    otherMagic[0] = 'v';

    const std::pair<const char*, juce::MemoryBlock> contents[] {
        { "empty", {} },
        { "truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "other magic", otherMagic },
        { "other tag", handMadeContainer (textOf (valid).replace ("<1448038990", "<1448038999")) },
        { "plain XML", utf8 ("<1448038990 fxMode=\"3\"/>") },
    };

    // A fresh instance, so the snapshot is the default state; changeEverything above only served
    // to make a distinct valid block.
    plugin = std::make_unique<JucePlugin>();
    const StateSnapshot before (*plugin);

    for (const auto& [name, content] : contents)
    {
        const auto file = folder.getChildFile (juce::String (name) + ".vrn");
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        EXPECT_FALSE (StateXml::loadSettingsFile (*plugin, file)) << name;
        EXPECT_TRUE (StateSnapshot (*plugin) == before) << name;
    }

    // A directory named like a preset is refused, just as a missing file is.
    const auto directory = folder.getChildFile ("folder.vrn");
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (StateXml::loadSettingsFile (*plugin, directory));
    EXPECT_FALSE (StateXml::loadSettingsFile (*plugin, folder.getChildFile ("missing.vrn")));
    EXPECT_TRUE (StateSnapshot (*plugin) == before);
}
