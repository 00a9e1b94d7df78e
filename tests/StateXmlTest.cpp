/*
 * Tests the plug-in's host state: the exact bytes written for the default state, round trips
 * within one instance and between two, the order of updates that applyStateXml queues, how single
 * attribute texts are read and limited, and blocks that must be refused with nothing changed or
 * queued. Malformed blocks are made from a valid one by editing its length field or header bytes,
 * or by rewrapping edited XML text with handMadeContainer. Tests that check queued updates drain
 * parameterChangeQueue first, so only the load's own updates are counted.
 */
#include "JucePlugin.h"
#include "StateFixtures.h"
#include "StateXml.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{
struct StateXmlTest : testing::Test
{
    TempHome home;
    std::unique_ptr<JucePlugin> plugin = std::make_unique<JucePlugin>();

    // Collects every queued update in queue order; it is also called just to empty the queue
    // before the step under test.
    std::vector<std::pair<int, float>> drainQueue()
    {
        std::vector<std::pair<int, float>> changes;
        plugin->parameterChangeQueue.drain ([&] (int index, float value) { changes.emplace_back (index, value); });
        return changes;
    }

    juce::RangedAudioParameter& param (int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (plugin->getParameters()[index]);
    }

    // The plain value: the current normalised value mapped back through the parameter's range.
    float plain (int index) { return param (index).convertFrom0to1 (param (index).getValue()); }

    // Builds an element with the state tag and only the given attributes, and hands it straight to
    // applyStateXml, so attribute reading is tested without any container.
    void apply (std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        juce::XmlElement state (StateXml::stateTagName());
        for (auto [name, text] : attributes)
            state.setAttribute (name, text);
        plugin->applyStateXml (state);
    }
};

// Overwrites the four bytes after the magic, which form the container's length field, with length
// in the machine's own byte order.
juce::MemoryBlock withLength (juce::MemoryBlock block, juce::uint32 length)
{
    block.copyFrom (&length, 4, sizeof (length));
    return block;
}

juce::MemoryBlock bytes (const char* data, size_t size) { return juce::MemoryBlock (data, size); }

// The default state as the writer must lay it out: band attributes counted from 0, the seven
// single parameters, then both sets for every index but the A/B switch's own; doubles and
// integers in JUCE's text forms.
juce::String expectedDefaultText()
{
    const char* frequencies[] { "16.0", "80.0", "250.0", "2000.0", "7200.0", "12500.0", "18000.0" };

    // There is no newline between the declaration and the start tag, since the writer's output is
    // compared byte for byte.
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <1448038990");

    // Each band writes gain, frequency, bandwidth, slope and switch, in that order, with doubles
    // in full precision.
    for (int b = 0; b < 7; ++b)
        text << " fxGain" << b << "=\"0.0\" fxFreq" << b << "=\"" << frequencies[b] << "\" fxBW" << b
             << "=\"1.299999952316284\" fxSlope" << b << "=\"1\" fxEna" << b << "=\"0\"";

    text << " fxBypass=\"0\" fxMode=\"0\" fxEnaAB=\"0\" fxVolGain=\"0.0\" fxResol=\"4\" fxUpsampling=\"4\""
            " fxSelectedBand=\"0\"";

    // The normalised defaults: bypass, output gain, 7 gains, 7 frequencies, 7 bandwidths,
    // 7 slopes, 7 switches, selected band, mode, A/B (not stored), upsampling, zoom.
    juce::StringArray sets { "0.0", "0.5" };
    // Builds the 42 set values in parameter index order.
    for (int b = 0; b < 7; ++b)
        sets.add ("0.5");
    sets.addArray ({ "0.0", "0.225699171423912", "0.3854874670505524", "0.677097499370575", "0.8567289710044861",
                     "0.934089183807373", "0.9852247834205627" });
    for (int b = 0; b < 7; ++b)
        sets.add ("0.307692289352417");
    for (int b = 0; b < 7; ++b)
        sets.add ("0.3333333432674408");
    for (int b = 0; b < 7; ++b)
        sets.add ("0.0");
    // The "-" stands at index 39, the A/B switch, which the loop below skips.
    sets.addArray ({ "0.0", "0.0", "-", "1.0", "1.0" });

    // 35 band attributes, 7 single ones and 41 index pairs make 35 + 7 + 82 = 124, the count
    // checked below.
    for (int j = 0; j < 42; ++j)
        if (j != 39)
            text << " A_Buf" << j << "=\"" << sets[j] << "\" B_Buf" << j << "=\"" << sets[j] << "\"";

    return text + "/>";
}
} // namespace

TEST_F (StateXmlTest, DefaultStateIsExactlyTheDocumentedElementInJucesContainer)
{
    const juce::MemoryBlock block = stateOf (*plugin);
    const auto* data = static_cast<const char*> (block.getData());

    // 4 magic bytes, 4 length bytes and a closing zero make the 9 bytes around the text, so the
    // length field equals the size minus 9.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (data, "VC2!", 4), 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (data + 4), block.getSize() - 9);
    EXPECT_EQ (data[block.getSize() - 1], 0);
    EXPECT_EQ (textOf (block), expectedDefaultText());

    const auto state = plugin->createStateXml();
    EXPECT_EQ (state->getNumAttributes(), 124);
    EXPECT_EQ (state->getNumChildElements(), 0);
}

TEST_F (StateXmlTest, StateInformationReplacesWhateverTheBlockHeld)
{
    // The block holds 100000 zeroed bytes beforehand; the state must replace them, not be appended
    // to them.
    juce::MemoryBlock block (100000, true);
    plugin->getStateInformation (block);
    EXPECT_EQ (block, stateOf (*plugin));
}

TEST_F (StateXmlTest, DefaultsReadBackLeaveIntegersBoolsAndSetsExactAndFloatsAfterOneConversion)
{
    const StateSnapshot before (*plugin);
    std::vector<float> plainBefore;
    for (int i = 0; i < 42; ++i)
        plainBefore.push_back (plain (i));

    const auto block = stateOf (*plugin);
    plugin->setStateInformation (block.getData(), (int) block.getSize());

    const StateSnapshot after (*plugin);
    EXPECT_EQ (after.setA, before.setA);
    EXPECT_EQ (after.setB, before.setB);

    for (int i = 0; i < 42; ++i)
    {
        auto& p = param (i);
        // Parameters with fewer than 100 steps come back exactly. Continuous ones are stored as
        // plain values, so they must match one plain-to-normalised-to-plain conversion of the
        // earlier value.
        if (p.getNumSteps() < 100)
            EXPECT_EQ (after.parameters[(size_t) i], before.parameters[(size_t) i]) << i;
        else
            EXPECT_EQ (plain (i), p.convertFrom0to1 (p.convertTo0to1 (plainBefore[(size_t) i]))) << i;
    }
}

TEST_F (StateXmlTest, EveryParameterAndBothSetsTravelToAnotherInstanceExceptTheSwitchEntry)
{
    changeEverything (*plugin);
    const StateSnapshot source (*plugin);

    TempHome otherHome;
    JucePlugin other;
    const StateSnapshot untouched (other);
    // Every parameter must differ from the other instance's default, or a load that did nothing
    // could still pass.
    for (int i = 0; i < 42; ++i)
        ASSERT_NE (source.parameters[(size_t) i], untouched.parameters[(size_t) i]) << "the fixture changes " << i;

    const auto block = stateOf (*plugin);
    other.setStateInformation (block.getData(), (int) block.getSize());
    const StateSnapshot loaded (other);

    for (int i = 0; i < 42; ++i)
    {
        EXPECT_NEAR (loaded.parameters[(size_t) i], source.parameters[(size_t) i], 1e-6f) << i;

        // The switch's own set entry is not stored, so the receiving instance keeps its default
        // there.
        if (i == Parameters::enaAB)
        {
            EXPECT_EQ (loaded.setA[(size_t) i], untouched.setA[(size_t) i]);
            EXPECT_EQ (loaded.setB[(size_t) i], untouched.setB[(size_t) i]);
        }
        else
        {
            EXPECT_EQ (loaded.setA[(size_t) i], source.setA[(size_t) i]) << i;
            EXPECT_EQ (loaded.setB[(size_t) i], source.setB[(size_t) i]) << i;
        }
    }
}

TEST_F (StateXmlTest, ReadingSetsParametersInOrderAndNotifiesZoomAndSelectedBandOnlyOnChange)
{
    std::vector<int> order;
    // Expected order: five updates per band, then bypass, mode, A/B switch, output gain and
    // upsampling, 40 in all.
    for (int b = 0; b < 7; ++b)
        for (int index : { Parameters::gain (b), Parameters::freq (b), Parameters::bw (b), Parameters::slope (b), Parameters::ena (b) })
            order.push_back (index);
    for (int index : { Parameters::bypass, Parameters::mode, Parameters::enaAB, Parameters::volGain, Parameters::upsampling })
        order.push_back (index);

    const auto unchanged = plugin->createStateXml();
    drainQueue();
    // Reapplying the instance's own state queues all 40 updates even though no value changes,
    // while resol and selectedBand queue nothing.
    plugin->applyStateXml (*unchanged);

    std::vector<int> seen;
    for (auto [index, value] : drainQueue())
        seen.push_back (index);
    EXPECT_EQ (seen, order);

    changeEverything (*plugin);
    const auto changed = plugin->createStateXml();
    // A fresh instance, so the changed state now moves resol and selectedBand, whose updates come
    // after the other 40.
    plugin = std::make_unique<JucePlugin>();
    plugin->applyStateXml (*changed);

    order.push_back (Parameters::resol);
    order.push_back (Parameters::selectedBand);
    seen.clear();
    for (auto [index, value] : drainQueue())
        seen.push_back (index);
    EXPECT_EQ (seen, order);
}

TEST_F (StateXmlTest, AnElementWithOnlyTheModeResetsTheOthersAndKeepsZoomSelectionAndSets)
{
    changeEverything (*plugin);
    const StateSnapshot before (*plugin);
    drainQueue();

    // Only the mode is given. 40 updates are still queued, yet every other parameter keeps its
    // value within 1e-6, and both sets stay as they were.
    apply ({ { "fxMode", "3" } });

    EXPECT_EQ (plugin->modeParam->get(), 3);
    const auto changes = drainQueue();
    EXPECT_EQ (changes.size(), 40u) << "resol and selected band are not touched";

    const StateSnapshot after (*plugin);
    EXPECT_EQ (after.setA, before.setA);
    EXPECT_EQ (after.setB, before.setB);
    for (int i = 0; i < 42; ++i)
        if (i != Parameters::mode)
            EXPECT_NEAR (after.parameters[(size_t) i], before.parameters[(size_t) i], 1e-6f) << i;
}

TEST_F (StateXmlTest, AttributeTextsReadAsJuceReadsThemAndNamesMatchExactly)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::function<float (JucePlugin&)> read;
        float expected;
    };

    // Each factory returns a reader for one band or set entry, so a case names the value it
    // checks.
    const auto ena = [] (int band) { return [band] (JucePlugin& p) { return (float) p.enaParams[(size_t) band]->get(); }; };
    const auto slope = [] (int band) { return [band] (JucePlugin& p) { return (float) p.slopeParams[(size_t) band]->get(); }; };
    const auto gain = [] (int band) { return [band] (JucePlugin& p) { return p.gainParams[(size_t) band]->get(); }; };
    const auto freq = [] (int band) { return [band] (JucePlugin& p) { return p.freqParams[(size_t) band]->get(); }; };
    const auto bw = [] (int band) { return [band] (JucePlugin& p) { return p.bwParams[(size_t) band]->get(); }; };
    const auto mode = [] (JucePlugin& p) { return (float) p.modeParam->get(); };
    const auto setA = [] (int i) { return [i] (JucePlugin& p) { return p.abBufferA->get (i); }; };
    const auto setB = [] (int i) { return [i] (JucePlugin& p) { return p.abBufferB->get (i); }; };

    // Each case starts from a fresh instance with band 3 switched on.
    const Case cases[] {
        { "fxEna2", "yes", ena (2), 1.0f },
        { "fxEna2", " True", ena (2), 1.0f },
        { "fxEna3", "0.9", ena (3), 0.0f },
        { "fxEna3", "", ena (3), 0.0f },
        { "fxSlope2", "2.7", slope (2), 2.0f },
        { "fxSlope2", " +3", slope (2), 3.0f },
        { "fxSlope2", "-1", slope (2), 0.0f },
        { "fxSlope2", "99999999999999999999", slope (2), 3.0f },
        { "fxSlope2", "-2147483648", slope (2), 0.0f },
        { "fxGain1", " 7.5dB", gain (1), 7.5f },
        { "fxGain1", "abc", gain (1), 0.0f },
        { "fxGain1", "1e3", gain (1), 18.0f },
        { "fxGain1", "-inf", gain (1), -18.0f },
        { "fxGain1", "1e99999999999999999999", gain (1), 18.0f },
        { "fxGain1", "-5e-0000000000000000000001", gain (1), -0.5f },
        { "B_Buf3", "7e-99999999999999999999", setB (3), 0.0f },
        { "fxBW4", "0.05", bw (4), 0.1f },
        { "fxFreq6", "1000", freq (6), 1000.0f },
        { "fxFreq7", "1000", freq (6), 18000.0f },
        { "fxMode", "7", mode, 4.0f },
        { "FXMODE", "2", mode, 0.0f },
        { "A_Buf5", "1.5", setA (5), 1.5f },
        { "B_Buf0", "-2", setB (0), -2.0f },
        { "A_Buf39", "0.7", setA (39), 0.0f },
        { "B_Buf39", "0.7", setB (39), 0.0f },
        { "A_Buf42", "0.7", setA (41), 1.0f },
        // A "nan" would slip through every range limit; it reads as a missing attribute.
        { "fxGain1", "nan", gain (1), 0.0f },
        { "A_Buf7", "NaN", setA (7), 0.5f },
    };

    // The cases show the reading rules. "yes" and " True" switch a band on. "2.7" truncates to 2
    // and " 7.5dB" reads as 7.5. Out-of-range values clamp: slope -1 becomes 0 and gain 1e3
    // becomes 18. Set entries are not clamped (1.5, -2), and an underflowing exponent reads 0. A
    // name in other case, band 7, or set index 39 or 42 leaves its value untouched.
    for (const auto& c : cases)
    {
        plugin = std::make_unique<JucePlugin>();
        // Band 3 starts on, so the fxEna3 cases that read "0.9" or an empty text as false show a
        // real change to off.
        plugin->enaParams[3]->setValueNotifyingHost (1.0f);

        apply ({ { c.name, c.text } });
        // The tolerance scales with the expected value, so expectations of zero must match
        // exactly.
        EXPECT_NEAR (c.read (*plugin), c.expected, std::abs (c.expected) * 1e-5f) << c.name << "=\"" << c.text << "\"";
    }
}

TEST_F (StateXmlTest, BlocksThatHoldNoStateOfOursChangeNothing)
{
    // Variant 1 makes a valid block unlike the default state.
    changeEverything (*plugin, 1);
    const auto valid = stateOf (*plugin);
    const auto text = textOf (valid);

    // Loads go into a fresh instance, so every case is compared against the defaults.
    plugin = std::make_unique<JucePlugin>();
    const StateSnapshot before (*plugin);
    drainQueue();

    // Turns the self-closing element into one with the given body and a closing tag.
    const auto withBody = [&] (const juce::String& body) { return handMadeContainer (text.replace ("/>", ">" + body + "</1448038990>")); };
    // 100 nested elements, opened and then closed.
    juce::String deep;
    for (int i = 0; i < 100; ++i)
        deep << "<a>";
    for (int i = 0; i < 100; ++i)
        deep << "</a>";

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "no bytes", {} },
        { "one byte", bytes ("V", 1) },
        { "header only", bytes (static_cast<const char*> (valid.getData()), 8) },
        { "header and one byte", bytes (static_cast<const char*> (valid.getData()), 9) },
        { "other magic", [&] { auto b = valid; b[3] = '?'; return b; }() },
        { "zero length", withLength (valid, 0) },
        { "negative length", withLength (valid, 0xffffffffu) },
        { "most negative length", withLength (valid, 0x80000000u) },
        { "length cutting the text", withLength (valid, (juce::uint32) valid.getSize() / 2) },
        { "truncated", bytes (static_cast<const char*> (valid.getData()), valid.getSize() - 20) },
        // JUCE's parser returns the attributes read so far from text cut inside the start tag.
        { "cut after an attribute", handMadeContainer (text.upToFirstOccurrenceOf (" fxFreq3=", false, false)) },
        { "cut after an equals sign", handMadeContainer (text.upToFirstOccurrenceOf (" fxFreq3=", true, false)) },
        { "cut after the tag", handMadeContainer (text.upToFirstOccurrenceOf (" fxGain0=", false, false)) },
        { "not XML", handMadeContainer ("VORN fxMode=3") },
        { "other tag", handMadeContainer (text.replace ("<1448038990", "<1448038991")) },
        { "plug-in code as tag", handMadeContainer (text.replace ("<1448038990", "<VORN")) },
        // JUCE's parser expands such entities without end and overflows the stack.
        { "document type", handMadeContainer ("<!DOCTYPE r [<!ENTITY a \"x&a;\">]>" + text.fromFirstOccurrenceOf ("?> ", false, false)) },
        // A nesting deep enough to exhaust the stack is refused long before.
        { "deeply nested", withBody (deep) },
        { "unclosed child", withBody ("<a>") },
        // JUCE's parser loops forever on this.
        { "processing instruction inside", withBody ("<?pi?>text") },
        // And reads past the end of this.
        { "character reference at the very end", handMadeContainer (text.replace ("/>", ">&#x")) },
        // JUCE steps through text by its lead bytes: these would send it past the end.
        { "cut UTF-8 at the very end", withLength (bytes ("VC2!\0\0\0\0<a \xf0", 12), 100) },
        { "invalid UTF-8 inside", [] {
              // A declaration of invalid bytes and a lone lead byte just before "/>"; sizeof minus
              // 1 drops the array's zero, since handMadeContainer adds its own.
              const char text[] = "<?xml \xff\xff\xff\xff?> <1448038990 fxMode=\"3\xf0/>";
              return handMadeContainer (text, sizeof (text) - 1);
          }() },
    };

    for (const auto& [name, block] : cases)
    {
        // No case may apply anything: the snapshot stays the default and the queue stays empty.
        plugin->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (StateSnapshot (*plugin) == before) << name;
        EXPECT_TRUE (drainQueue().empty()) << name;
    }

    // A negative size and a null pointer are refused as well.
    plugin->setStateInformation (valid.getData(), -1);
    plugin->setStateInformation (nullptr, 100);
    EXPECT_TRUE (StateSnapshot (*plugin) == before);
}

TEST_F (StateXmlTest, TheLengthFieldBoundsTheTextAndBytesBeyondItAreIgnored)
{
    changeEverything (*plugin, 2);
    const auto valid = stateOf (*plugin);
    const StateSnapshot expected (*plugin);

    auto trailing = valid;
    // Ten bytes after the closing zero, beyond what the length field covers.
    trailing.append ("garbage<<<", 10);

    // Each block still holds a full valid element within its bounds, so each must load the
    // complete state.
    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "length larger than the bytes present", withLength (valid, (juce::uint32) valid.getSize() + 1000) },
        { "bytes after the container", trailing },
        { "small elements nested inside", handMadeContainer (textOf (valid).replace ("/>", "><a/><b>text</b></1448038990>")) },
    };

    for (const auto& [name, block] : cases)
    {
        plugin = std::make_unique<JucePlugin>();
        plugin->setStateInformation (block.getData(), (int) block.getSize());
        const StateSnapshot loaded (*plugin);

        for (size_t i = 0; i < 42; ++i)
        {
            EXPECT_NEAR (loaded.parameters[i], expected.parameters[i], 1e-6f) << name << " " << i;
            // The switch's entry is skipped, because the fresh instance keeps its default there
            // rather than the saved value.
            if (i != Parameters::enaAB)
            {
                EXPECT_EQ (loaded.setA[i], expected.setA[i]) << name << " " << i;
                EXPECT_EQ (loaded.setB[i], expected.setB[i]) << name << " " << i;
            }
        }
    }
}
