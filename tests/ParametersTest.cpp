/*
 * Checks the plug-in's parameter list against the published record, and how it handles values. It
 * covers unit mapping at chosen points, ids, names and defaults, and typed pointers matching their
 * indices. It also checks when the change queue receives an edit relative to a later listener.
 * Values and typed text are then compared against plain JUCE parameters of the same kind and
 * range, and host NaNs must change nothing. Last, the default upsampling factor must come from the
 * preferences file in a temporary home.
 */
#include "ExpectedParameters.h"
#include "JucePlugin.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct ParametersTest : testing::Test
{
    // Declared before plugin so the plugin is built and destroyed with the temporary home in
    // place.
    TempHome home;
    std::unique_ptr<JucePlugin> plugin = std::make_unique<JucePlugin>();

    juce::RangedAudioParameter& param (int index)
    {
        // The cast to a reference throws std::bad_cast if the parameter at that index is not a
        // ranged one.
        return *dynamic_cast<juce::RangedAudioParameter*> (plugin->getParameters()[index]);
    }
};

struct Mapping
{
    int index;
    float normalised;
    float value;
    // Allowed difference in units; 0 demands the exact value.
    float tolerance;
};
} // namespace

TEST_F (ParametersTest, NormalisedValuesMapToUnitsAsPublished)
{
    // Frequencies map logarithmically from 16 to 20000 Hz, so 0.5 gives the geometric mean: √(16 ×
    // 20000) = √320000 ≈ 565.685. Gains are linear from −18 to 18 dB (0.25 → −9), and bandwidth is
    // linear from 0.1 to 4 (0.5 → 2.05).
    const Mapping table[] {
        { Parameters::freq (0), 0.0f, 16.0f, 0.0f },
        { Parameters::freq (6), 1.0f, 20000.0f, 0.0f },
        { Parameters::freq (3), 0.5f, 565.685f, 0.001f },
        { Parameters::freq (2), 0.3855f, 250.0f, 0.1f },
        { Parameters::volGain, 0.0f, -18.0f, 0.0f },
        { Parameters::volGain, 0.5f, 0.0f, 0.0f },
        { Parameters::gain (4), 1.0f, 18.0f, 0.0f },
        { Parameters::gain (0), 0.25f, -9.0f, 0.0f },
        { Parameters::bw (2), 0.0f, 0.1f, 0.0f },
        { Parameters::bw (2), 0.5f, 2.05f, 1e-6f },
        { Parameters::bw (6), 1.0f, 4.0f, 0.0f },
    };

    for (const auto& row : table)
    {
        auto& p = param (row.index);
        p.setValue (row.normalised);
        // Reading back through getValue makes any snapping or limiting of the stored value show.
        const float value = p.convertFrom0to1 (p.getValue());
        EXPECT_NEAR (value, row.value, row.tolerance) << "index " << row.index << " at " << row.normalised;
        // The reverse mapping must land within 1e-4 of the normalised value.
        EXPECT_NEAR (p.convertTo0to1 (row.value), row.normalised, 1e-4f) << "index " << row.index;
    }

    // The exact ends, as the float the engine reads.
    plugin->freqParams[5]->setValueNotifyingHost (1.0f);
    EXPECT_EQ (plugin->freqParams[5]->get(), 20000.0f);
    plugin->freqParams[5]->setValueNotifyingHost (0.0f);
    EXPECT_EQ (plugin->freqParams[5]->get(), 16.0f);
}

TEST_F (ParametersTest, IdsNamesAndDefaultsAreThePublishedOnes)
{
    ASSERT_EQ (plugin->getParameters().size(), 42);

    for (int i = 0; i < 42; ++i)
    {
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (plugin->getParameters()[i]);
        ASSERT_NE (withID, nullptr);
        EXPECT_EQ (withID->getParameterIndex(), i);
        EXPECT_EQ (withID->getParameterID(), expectedParameters[i].id) << i;
        // Names are read with a length limit of 100, long enough that none is cut.
        EXPECT_EQ (withID->getName (100), expectedParameters[i].name) << i;
        EXPECT_EQ (withID->getLabel(), "") << i;
        EXPECT_NEAR (withID->getValue(), expectedParameters[i].defaultNormalised, defaultTolerance) << i;
        EXPECT_NEAR (withID->getDefaultValue(), expectedParameters[i].defaultNormalised, defaultTolerance) << i;
        EXPECT_TRUE (withID->isAutomatable());
        EXPECT_FALSE (withID->isMetaParameter());
    }

    // No parameter carries the id fxFreq6, although band 6 has a frequency parameter (under
    // fxFreq7).
    for (auto* p : plugin->getParameters())
        EXPECT_NE (dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->getParameterID(), "fxFreq6");
}

TEST_F (ParametersTest, TypedPointersReachTheirIndices)
{
    // Layout: bypass, output gain, then five blocks of seven per-band parameters starting at 2, 9,
    // 16, 23 and 30, then five global ones from 37.
    const auto& list = plugin->getParameters();
    EXPECT_EQ (list[0], plugin->bypassParam);
    EXPECT_EQ (list[1], plugin->volGainParam);
    for (int band = 0; band < 7; ++band)
    {
        EXPECT_EQ (list[2 + band], plugin->gainParams[(size_t) band]);
        EXPECT_EQ (list[9 + band], plugin->freqParams[(size_t) band]);
        EXPECT_EQ (list[16 + band], plugin->bwParams[(size_t) band]);
        EXPECT_EQ (list[23 + band], plugin->slopeParams[(size_t) band]);
        EXPECT_EQ (list[30 + band], plugin->enaParams[(size_t) band]);
    }
    EXPECT_EQ (list[37], plugin->selectedBandParam);
    EXPECT_EQ (list[38], plugin->modeParam);
    EXPECT_EQ (list[39], plugin->abParam);
    EXPECT_EQ (list[40], plugin->upsamplingParam);
    EXPECT_EQ (list[41], plugin->resolParam);
}

// A listener registered after construction (as the engine's is) runs before the processor's
// own, so the change is not queued yet when it runs, and is queued right after.
TEST_F (ParametersTest, ALaterListenerSeesAChangeBeforeTheProcessorQueuesIt)
{
    // Drains the change queue from inside its own callback and counts what it finds; 0 means
    // nothing had been queued yet.
    struct Later : juce::AudioProcessorParameter::Listener
    {
        JucePlugin& plugin;
        int queuedWhenCalled = -1;
        explicit Later (JucePlugin& p) : plugin (p) {}
        void parameterValueChanged (int, float) override
        {
            queuedWhenCalled = 0;
            plugin.parameterChangeQueue.drain ([this] (int, float) { ++queuedWhenCalled; });
        }
        void parameterGestureChanged (int, bool) override {}
    } later (*plugin);

    plugin->gainParams[3]->addListener (&later);
    plugin->gainParams[3]->setValueNotifyingHost (0.75f);
    plugin->gainParams[3]->removeListener (&later);

    // The listener ran with the queue empty, and the one change arrives afterwards as the gain's
    // index with the normalised value 0.75.
    EXPECT_EQ (later.queuedWhenCalled, 0);
    int queuedAfter = 0;
    plugin->parameterChangeQueue.drain ([&] (int index, float value) {
        EXPECT_EQ (index, Parameters::gain (3));
        EXPECT_EQ (value, 0.75f);
        ++queuedAfter;
    });
    EXPECT_EQ (queuedAfter, 1);
}

namespace
{
// The value a parameter's code reads (get()), whatever its kind.
double typedValue (juce::AudioProcessorParameter& p)
{
    // Float and int parameters give their unit value. Anything else is taken as a bool, and the
    // reference cast throws if it is not one.
    if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&p))
        return f->get();
    if (auto* i = dynamic_cast<juce::AudioParameterInt*> (&p))
        return i->get();
    return dynamic_cast<juce::AudioParameterBool&> (p).get() ? 1.0 : 0.0;
}

// A plain JUCE parameter of the same kind and range: how every value was taken before.
std::unique_ptr<juce::RangedAudioParameter> plainTwin (juce::AudioProcessorParameter& p)
{
    const juce::ParameterID id { "twin" };
    if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&p))
        return std::make_unique<juce::AudioParameterFloat> (id, "twin", f->range, f->get());
    if (auto* i = dynamic_cast<juce::AudioParameterInt*> (&p))
        return std::make_unique<juce::AudioParameterInt> (id, "twin", i->getRange().getStart(), i->getRange().getEnd(), i->get());
    return std::make_unique<juce::AudioParameterBool> (id, "twin", false);
}

// Quiet NaNs of both signs and a signalling NaN.
const float nans[] { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::signaling_NaN() };
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

// A host's NaN (JUCE's VST 3 client hands it on raw, through setValueNotifyingHost) leaves the
// parameter as it was: the engine, the editor's queue, the sets and the state never see it.
TEST_F (ParametersTest, ANaNFromTheHostLeavesEveryParameterAsItWas)
{
    for (auto* p : plugin->getParameters())
    {
        const int index = p->getParameterIndex();
        // Moves to a known value and empties the queue, so anything counted later was queued by
        // the NaN calls.
        p->setValueNotifyingHost (0.7f);
        plugin->parameterChangeQueue.drain ([] (int, float) {});
        const float normalised = p->getValue();
        const double typed = typedValue (*p);

        for (const float nan : nans)
        {
            // Each NaN goes through both the notifying setter and plain setValue.
            p->setValueNotifyingHost (nan);
            p->setValue (nan);
            EXPECT_EQ (p->getValue(), normalised) << "index " << index;
            EXPECT_EQ (typedValue (*p), typed) << "index " << index;
        }

        int queued = 0;
        plugin->parameterChangeQueue.drain ([&] (int, float) { ++queued; });
        EXPECT_EQ (queued, 0) << "index " << index;
    }
}

// Every other value is taken as a plain JUCE parameter takes it; infinities, which JUCE clamps,
// store an end of the range in a switch too, and the editor is told that end.
TEST_F (ParametersTest, InfinitiesAndFiniteValuesActAsBefore)
{
    // Values inside, at and outside 0..1, a huge finite one, and both infinities.
    const float values[] { 0.0f, 0.37f, 1.0f, 1.5f, -0.5f, 1e30f, infinity, -infinity };

    for (auto* p : plugin->getParameters())
    {
        const int index = p->getParameterIndex();
        const auto twin = plainTwin (*p);
        const bool isSwitch = p->isBoolean();

        for (const float v : values)
        {
            p->setValueNotifyingHost (v);
            twin->setValueNotifyingHost (v);
            EXPECT_EQ (typedValue (*p), typedValue (*twin)) << "index " << index << " at " << v;

            // For a switch, an infinity stores 1 or 0 by its sign; every other case must match
            // what the plain twin stores.
            const float expected = isSwitch && std::isinf (v) ? (v > 0.0f ? 1.0f : 0.0f) : twin->getValue();
            EXPECT_EQ (p->getValue(), expected) << "index " << index << " at " << v;

            std::vector<float> queued;
            plugin->parameterChangeQueue.drain ([&] (int, float value) { queued.push_back (value); });
            // Exactly one value is queued per set. It is the raw v when finite, even outside 0..1
            // (1.5 is queued as 1.5), and the stored end for an infinity.
            EXPECT_EQ (queued, std::vector<float> { std::isinf (v) ? p->getValue() : v }) << "index " << index << " at " << v;
        }
    }
}

// A host that lets the user type a value asks for its normalised value; a text reading as NaN
// counts as one without a number, every other text reads as before.
TEST_F (ParametersTest, TypedTextNeverReadsAsNaN)
{
    for (auto* p : plugin->getParameters())
    {
        const int index = p->getParameterIndex();
        // What text without a number gives for this parameter: the baseline every NaN spelling
        // must match.
        const float noNumber = p->getValueForText ("abc");

        for (const char* text : { "nan", "NaN", "-nan", " nan dB", "NAN" })
        {
            const float v = p->getValueForText (text);
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << "index " << index << " reads \"" << text << "\" as " << v;
            EXPECT_EQ (v, noNumber) << "index " << index << " \"" << text << "\"";
        }

        const auto twin = plainTwin (*p);
        // Plain numbers, units, huge and infinite values, words and the empty text must all read
        // as the twin reads them.
        for (const char* text : { "6", "-3.5 dB", "2000 Hz", "1e9", "inf", "-inf", "abc", "on", "" })
            EXPECT_EQ (p->getValueForText (text), twin->getValueForText (text)) << "index " << index << " \"" << text << "\"";
    }
}

namespace
{
struct UpsamplingCase
{
    const char* stored; // nullptr: key missing
    int expectedValue;
    float expectedNormalisedDefault;
};
} // namespace

TEST (UpsamplingDefault, ComesFromThePreferencesStore)
{
    // Each row is written to a fresh preferences file before a plugin is built. The defaults
    // follow value / 4 held to 0..1: 2 → 0.5, 3 → 0.75, 4 → 1, 7 → 1. A missing key gives 4, "abc"
    // reads as 0 and " 3x" as 3.
    const UpsamplingCase cases[] {
        { "2", 2, 0.5f },
        { nullptr, 4, 1.0f },
        { "abc", 0, 0.0f },
        { " 3x", 3, 0.75f },
        { "7", 7, 1.0f }, // out of range: kept as read, the normalised default is limited
    };

    for (const auto& c : cases)
    {
        // A fresh temporary home per case, so no case sees another case's file.
        TempHome home;
        {
            // The inner scope ends the file object after saving, before the plugin reads the
            // store.
            juce::PropertiesFile::Options options;
            juce::PropertiesFile file (PluginSettings::currentFile(), options);
            file.setValue (PluginSettings::editorWidth, "700");
            if (c.stored != nullptr)
                file.setValue (PluginSettings::defaultUpsampling, c.stored);
            ASSERT_TRUE (file.save());
        }

        // Constructing the plugin is what reads the store, so the value and default are checked
        // right after.
        JucePlugin plugin;
        EXPECT_EQ (plugin.upsamplingParam->get(), c.expectedValue) << (c.stored ? c.stored : "(missing)");
        EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (plugin.upsamplingParam)->getDefaultValue(), c.expectedNormalisedDefault);
    }
}
