/*
 * Loads the built bundle once per test, inside a temporary home, and checks what a host reads of
 * it: the bundle's file layout, its plug-in description, and the parameter list, which ends with
 * the bypass parameter the host appends.
 */
#include "ExpectedParameters.h"
#include "HostedPlugin.h"
#include "TempHome.h"

#include <gtest/gtest.h>

namespace
{
const juce::File bundle { CORVELLE_BUNDLE };

struct BundleTest : testing::Test
{
    TempHome home;
    HostedPlugin hosted = HostedPlugin::load (bundle);

    // An ASSERT in SetUp ends the test before its body when loading failed, and reports the
    // loader's reason.
    void SetUp() override { ASSERT_NE (hosted.instance, nullptr) << hosted.error; }
};
} // namespace

TEST_F (BundleTest, PublishesItsIdentity)
{
    EXPECT_EQ (bundle.getFileName(), "Brevane Corvelle.vst3");
    EXPECT_TRUE (bundle.getChildFile ("Contents/x86_64-linux/Brevane Corvelle.so").existsAsFile());

    const auto& d = hosted.description;
    EXPECT_EQ (d.name, "Brevane Corvelle");
    EXPECT_EQ (d.manufacturerName, "Brevane Audio Engineering");
    EXPECT_EQ (d.version, "1.2");
    EXPECT_EQ (d.category, "Fx|EQ");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (hosted.instance->getName(), "Brevane Corvelle");
}

TEST_F (BundleTest, PublishesFortyTwoParametersByIndexAndTheHostBypassLast)
{
    const auto& params = hosted.instance->getParameters();
    // These are 42 plug-in parameters plus the host's bypass parameter at index 42.
    ASSERT_EQ (params.size(), 43);

    for (int i = 0; i < 43; ++i)
    {
        auto* hostedParam = dynamic_cast<juce::HostedAudioProcessorParameter*> (params[i]);
        ASSERT_NE (hostedParam, nullptr);
        EXPECT_EQ (hostedParam->getParameterID(), juce::String (i)) << "the VST 3 identifier is the index";
    }

    for (int i = 0; i < 42; ++i)
    {
        EXPECT_EQ (params[i]->getName (100), expectedParameters[i].name) << i;
        // Both the declared default and the current value must match the expected default within
        // defaultTolerance, since no state has been loaded yet.
        EXPECT_NEAR (params[i]->getDefaultValue(), expectedParameters[i].defaultNormalised, defaultTolerance) << i;
        EXPECT_NEAR (params[i]->getValue(), expectedParameters[i].defaultNormalised, defaultTolerance) << i;
    }

    // The bypass is checked by identity, so it must be the very object at index 42.
    EXPECT_EQ (hosted.instance->getBypassParameter(), params[42]);
}
