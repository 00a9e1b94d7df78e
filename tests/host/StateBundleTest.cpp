/*
 * Checks that a host carries the plug-in's settings from one instance to another. componentState
 * extracts the plug-in's component bytes from the host's state block. containerSize and
 * pluginState read the plug-in's own XML container at the start of those bytes, and
 * withComponentState writes changed component bytes back into a host block. The tests take a state
 * from one instance, sometimes rewrite every attribute, load it into instances, and compare what
 * the second instance serialises with what was sent.
 */
#include "HostedPlugin.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const juce::File bundle { CORVELLE_BUNDLE };

// JUCE's VST 3 host keeps the plug-in's component state base64-encoded in an element of its
// own; the component state is the plug-in's block followed by JUCE's private tail.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostBlock)
{
    // The block stays empty when the host block is not XML or has no IComponent element, so
    // containerSize then gives 0.
    juce::MemoryBlock component;
    if (auto head = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), (int) hostBlock.getSize()))
        if (auto* child = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostBlock, const juce::MemoryBlock& component)
{
    // This requires a host block that parses and holds an IComponent element, because both
    // pointers are used without a check.
    auto head = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), (int) hostBlock.getSize());
    auto* child = head->getChildByName ("IComponent");
    // The old text is removed first so that the new base64 becomes the element's only content.
    child->deleteAllTextElements();
    child->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*head, result);
    return result;
}

// The plug-in's own container at the start of a component state.
size_t containerSize (const juce::MemoryBlock& component)
{
    // The result is the length at offset 4, plus the 8 header bytes, plus one trailing zero byte;
    // a length of 1000 gives a container of 1009 bytes. A block shorter than the header gives 0.
    return component.getSize() < 8 ? 0 : 9 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
}

std::unique_ptr<juce::XmlElement> pluginState (const juce::MemoryBlock& component)
{
    // Only the container's bytes are parsed, so JUCE's tail behind it is never read as XML.
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) containerSize (component));
}

bool isFloatAttribute (const juce::String& name)
{
    // These attributes hold floats that pass through a normalised parameter value; every other
    // attribute is compared as exact text.
    return name.startsWith ("fxGain") || name.startsWith ("fxFreq") || name.startsWith ("fxBW") || name == "fxVolGain";
}

// Integers, switches and set entries travel exactly; parameter floats after one conversion to
// the normalised value and back.
void expectSameState (const juce::XmlElement& expected, const juce::XmlElement& actual)
{
    EXPECT_EQ (actual.getTagName(), "1448038990");
    // Names are matched by position, so the receiving side must also keep the attribute order.
    ASSERT_EQ (actual.getNumAttributes(), expected.getNumAttributes());

    for (int i = 0; i < expected.getNumAttributes(); ++i)
    {
        const auto name = expected.getAttributeName (i);
        EXPECT_EQ (actual.getAttributeName (i), name);

        // The tolerance is one millionth of the expected value: 31 Hz allows 3.1e-5, and an
        // expected zero allows no difference.
        if (isFloatAttribute (name))
            EXPECT_NEAR (actual.getDoubleAttribute (name), expected.getDoubleAttribute (name),
                         std::abs (expected.getDoubleAttribute (name)) * 1e-6) << name;
        else
            EXPECT_EQ (actual.getAttributeValue (i), expected.getAttributeValue (i)) << name;
    }
}

// A value for every attribute other than the defaults, each within its parameter's range.
void changeEveryAttribute (juce::XmlElement& state)
{
    // Across the seven bands, gains run from -15.5 to 13.0 dB, frequencies from 31 to 16231 Hz and
    // bandwidths from 0.25 to 3.25, and slopes cycle 0, 2, 3. Each value is rounded through float
    // first, so the expected value already has float precision.
    for (int b = 0; b < 7; ++b)
    {
        const juce::String n (b);
        state.setAttribute ("fxGain" + n, (double) (float) (-15.5 + 4.75 * b));
        state.setAttribute ("fxFreq" + n, (double) (float) (31.0 + 2700.0 * b));
        state.setAttribute ("fxBW" + n, (double) (float) (0.25 + 0.5 * b));
        state.setAttribute ("fxSlope" + n, b % 3 == 0 ? 0 : b % 3 + 1);
        state.setAttribute ("fxEna" + n, 1);
    }

    state.setAttribute ("fxBypass", 1);
    state.setAttribute ("fxMode", 4);
    state.setAttribute ("fxEnaAB", 1);
    state.setAttribute ("fxVolGain", (double) -7.25f);
    state.setAttribute ("fxResol", 2);
    state.setAttribute ("fxUpsampling", 3);
    state.setAttribute ("fxSelectedBand", 5);

    for (int j = 0; j < 42; ++j)
    {
        // Entry 39 of both sets keeps the value it was loaded with.
        if (j == 39)
            continue;
        // A_Buf runs from 0.0123 up to 0.5166, and B_Buf from 0.987 down to 0.2695.
        state.setAttribute ("A_Buf" + juce::String (j), (double) (0.0123f * (float) (j + 1)));
        state.setAttribute ("B_Buf" + juce::String (j), (double) (0.987f - 0.0175f * (float) j));
    }
}

struct StateBundleTest : testing::Test
{
    TempHome home;
    // Two separate instances let a state leave one and be checked in the other.
    HostedPlugin first = HostedPlugin::load (bundle);
    HostedPlugin second = HostedPlugin::load (bundle);

    void SetUp() override
    {
        ASSERT_NE (first.instance, nullptr) << first.error;
        ASSERT_NE (second.instance, nullptr) << second.error;
    }

    // This is the whole block JUCE's host produces; componentState takes the plug-in's part out of
    // it.
    static juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        return block;
    }
};
} // namespace

TEST_F (StateBundleTest, TheHostBlockCarriesThePluginContainerFollowedByJucesPrivateTail)
{
    const auto component = componentState (stateOf (*first.instance));
    const auto size = containerSize (component);
    const auto* bytes = static_cast<const char*> (component.getData());

    // A size above 9 means the container holds more than its header and terminator, and a
    // component larger than that size means a tail follows the container.
    ASSERT_GT (size, 9u);
    ASSERT_GT (component.getSize(), size);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The last byte containerSize counts must be the container's terminating zero.
    EXPECT_EQ (bytes[size - 1], 0);

    // The tail's final 15 bytes are JUCE's marker text.
    EXPECT_TRUE (juce::String::fromUTF8 (bytes + component.getSize() - 15, 15) == "JUCEPrivateData");

    const auto state = pluginState (component);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getNumAttributes(), 124);
}

TEST_F (StateBundleTest, DefaultsTravelThroughTheHostToAnotherInstance)
{
    const auto block = stateOf (*first.instance);
    // The second instance loads the first's untouched host block, and the comparison reads back
    // what the second would hand a host.
    second.instance->setStateInformation (block.getData(), (int) block.getSize());

    const auto sent = pluginState (componentState (block));
    const auto received = pluginState (componentState (stateOf (*second.instance)));
    ASSERT_NE (sent, nullptr);
    ASSERT_NE (received, nullptr);
    expectSameState (*sent, *received);
}

TEST_F (StateBundleTest, EveryParameterAndBothSetsTravelThroughTheHost)
{
    const auto hostBlock = stateOf (*first.instance);
    const auto component = componentState (hostBlock);
    // The first instance's default container is rewritten below and then serves as the expected
    // state.
    auto state = pluginState (component);
    ASSERT_NE (state, nullptr);
    changeEveryAttribute (*state);

    // The changed container in place of the original, JUCE's private tail kept behind it.
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*state, changed);
    const auto size = containerSize (component);
    // Everything from containerSize onward is JUCE's tail, appended unchanged after the new
    // container.
    changed.append (static_cast<const char*> (component.getData()) + size, component.getSize() - size);

    const auto changedHostBlock = withComponentState (hostBlock, changed);
    // The first instance must load and re-serialise the hand-built block, so the second instance
    // receives the first's own output.
    first.instance->setStateInformation (changedHostBlock.getData(), (int) changedHostBlock.getSize());

    const auto relayed = stateOf (*first.instance);
    second.instance->setStateInformation (relayed.getData(), (int) relayed.getSize());
    const auto received = pluginState (componentState (stateOf (*second.instance)));
    ASSERT_NE (received, nullptr);
    expectSameState (*state, *received);

    // The host sees the loaded values, not the defaults.
    const auto& params = second.instance->getParameters();
    EXPECT_EQ (params[38]->getValue(), 1.0f) << "mode 4 of 0..4";
    EXPECT_EQ (params[39]->getValue(), 1.0f) << "A/B on";
    // An output gain of -7.25 dB maps through (x + 18) / 36 to 10.75 / 36, about 0.2986.
    EXPECT_NEAR (params[1]->getValue(), (-7.25f + 18.0f) / 36.0f, 1e-6f);
}
