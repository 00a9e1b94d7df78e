/*
 * Checks a fresh JucePlugin as a host sees it: its identity and bus layout, the starting values of
 * both settings sets, the order in which parameter changes reach parameterChangeQueue, the
 * clearing of peak levels, and the editor size written out when it is destroyed. Each test gets a
 * new fixture, and because members are built in declaration order, home exists before the plug-in
 * and is destroyed after it.
 */
#include "ExpectedParameters.h"
#include "JucePlugin.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace
{
struct ProcessorTest : testing::Test
{
    TempHome home;
    std::unique_ptr<JucePlugin> plugin = std::make_unique<JucePlugin>();
};
} // namespace

TEST_F (ProcessorTest, AnswersTheHostAsAnEffectWithoutProgramsOrMidi)
{
    EXPECT_EQ (plugin->getName(), "Brevane Corvelle");
    EXPECT_EQ (plugin->getNumPrograms(), 0);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    // With no programs, even index 7, past any range, yields an empty name.
    EXPECT_EQ (plugin->getProgramName (0), "");
    EXPECT_EQ (plugin->getProgramName (7), "");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->supportsDoublePrecisionProcessing());
    EXPECT_EQ (plugin->getBypassParameter(), nullptr);

    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    // The input bus defaults to stereo yet starts disabled.
    EXPECT_FALSE (plugin->getBus (true, 0)->isEnabledByDefault());
}

TEST_F (ProcessorTest, BothSettingsSetsStartAtTheNormalisedDefaults)
{
    ASSERT_EQ (plugin->abBufferA->size(), 42);
    ASSERT_EQ (plugin->abBufferB->size(), 42);
    for (int i = 0; i < 42; ++i)
    {
        // Entry i of each set holds the normalised value of getParameters()[i], so both sets start
        // as copies of the parameters.
        EXPECT_EQ (plugin->abBufferA->get (i), plugin->getParameters()[i]->getValue()) << i;
        EXPECT_EQ (plugin->abBufferB->get (i), plugin->getParameters()[i]->getValue()) << i;
        EXPECT_NEAR (plugin->abBufferA->get (i), expectedParameters[i].defaultNormalised, defaultTolerance) << i;
    }
}

TEST_F (ProcessorTest, EveryChangeOfEveryParameterIsQueuedInOrder)
{
    for (int i = 1; i <= 10; ++i)
        plugin->gainParams[2]->setValueNotifyingHost ((float) i / 10.0f);
    for (auto* p : plugin->getParameters())
        p->setValueNotifyingHost (1.0f);

    std::vector<std::pair<int, float>> seen;
    plugin->parameterChangeQueue.drain ([&] (int index, float value) { seen.emplace_back (index, value); });

    // 10 + 42 = 52 entries: the ten values for gain band 2 come first, then one 1.0 per parameter
    // in index order, so repeated changes to one parameter are never merged.
    ASSERT_EQ (seen.size(), 10u + 42u);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ (seen[(size_t) i - 1], std::make_pair (Parameters::gain (2), (float) i / 10.0f));
    for (int index = 0; index < 42; ++index)
        EXPECT_EQ (seen[10 + (size_t) index], std::make_pair (index, 1.0f));
}

TEST_F (ProcessorTest, ResetAndReleaseClearThePeakLevels)
{
    // The unary plus turns each captureless lambda into a function pointer, giving both lambdas
    // the single type an initializer list needs.
    for (auto* clear : { +[] (JucePlugin& p) { p.reset(); }, +[] (JucePlugin& p) { p.releaseResources(); } })
    {
        plugin->peakHold[0] = 0.7f;
        plugin->peakHold[1] = -1.0f;
        clear (*plugin);
        EXPECT_EQ (plugin->peakHold[0].load(), 0.0f);
        EXPECT_EQ (plugin->peakHold[1].load(), 0.0f);
    }
}

TEST_F (ProcessorTest, DestructionStoresTheEditorSize)
{
    plugin->editorWidth = 1000;
    plugin->editorHeight = 480;
    // Destroying the plug-in here must write the size before the file is read below.
    plugin.reset();

    juce::PropertiesFile::Options options;
    juce::PropertiesFile file (PluginSettings::currentFile(), options);
    EXPECT_EQ (file.getValue (PluginSettings::editorWidth), "1000");
    EXPECT_EQ (file.getValue (PluginSettings::editorHeight), "480");
}
