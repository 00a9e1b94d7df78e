#include "StateXml.h"

#include "JucePlugin.h"

#include <cmath>
#include <cstring>

namespace StateXml
{
namespace
{
constexpr juce::uint32 containerMagic = 0x21324356; // "VC2!" read little-endian
constexpr size_t containerHeaderSize = 8;

// JUCE's parser recurses once per nested element, and expands the entities of a document type
// declaration recursively without a limit; a few hundred bytes of hostile text crash it either
// way. A state is one element without a document type, so text that could drive either is
// refused before it reaches the parser. The bound is far above any state and far below depths
// that strain even a small thread stack.
constexpr int maxElements = 64;

bool isSafeToParse (const juce::String& text)
{
    if (text.contains ("<!DOCTYPE"))
        return false;

    // Every element the parser builds starts at a '<' that no '/', '!' or '?' follows.
    int elements = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '<' && *p != '/' && *p != '!' && *p != '?' && ++elements > maxElements)
            return false;

    return true;
}

// JUCE's parser hands back what it has read of the outer element when the text ends inside its
// start tag, so a cut-off state would load in part. The outer start tag must be closed.
bool outerStartTagIsClosed (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    // The declaration, processing instructions and comments before it, as the parser skips them.
    for (;;)
    {
        const bool instruction = p[0] == '<' && p[1] == '?';
        const bool comment = p[0] == '<' && p[1] == '!' && p[2] == '-' && p[3] == '-';

        if (! instruction && ! comment)
            break;

        p += instruction ? 2 : 4;
        const auto end = p.indexOf (juce::CharPointer_ASCII (instruction ? "?>" : "-->"));

        if (end < 0)
            return false;

        p = (p + end + (instruction ? 2 : 3)).findEndOfWhitespace();
    }

    for (juce::juce_wchar quote = 0; ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return true;
    }

    return false;
}

juce::String attribute (const char* prefix, int number) { return prefix + juce::String (number); }

// JUCE's reading of a double. A "nan" would pass every range limit unchanged, so it counts as
// a missing attribute.
double readDouble (const juce::XmlElement& state, const juce::String& name, double fallback)
{
    const auto value = state.getDoubleAttribute (name, fallback);
    return std::isnan (value) ? fallback : value;
}

// atoi's reading; JUCE's own integer reading overflows on a hostile number.
int readInt (const juce::XmlElement& state, const juce::String& name, int fallback)
{
    return state.hasAttribute (name) ? Parameters::parseLeadingInt (state.getStringAttribute (name)) : fallback;
}

// The plain value is limited to the parameter's range by the normalisation.
void setPlain (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

void read (const juce::XmlElement& state, const juce::String& name, juce::AudioParameterFloat& parameter)
{
    setPlain (parameter, (float) readDouble (state, name, parameter.get()));
}

void read (const juce::XmlElement& state, const juce::String& name, juce::AudioParameterInt& parameter)
{
    setPlain (parameter, (float) readInt (state, name, parameter.get()));
}

void read (const juce::XmlElement& state, const juce::String& name, juce::AudioParameterBool& parameter)
{
    setPlain (parameter, state.getBoolAttribute (name, parameter.get()) ? 1.0f : 0.0f);
}

// Notifies only when the integer changes (JUCE's assignment).
void assign (const juce::XmlElement& state, const juce::String& name, juce::AudioParameterInt& parameter)
{
    parameter = readInt (state, name, parameter.get());
}

// Stored as read, without limiting: the sets hold what the file says.
void read (const juce::XmlElement& state, const juce::String& name, SettingsSet& set, int index)
{
    set.set (index, (float) readDouble (state, name, set.get (index)));
}
} // namespace

juce::String stateTagName() { return juce::String ((int) JucePlugin_PluginCode); }

std::unique_ptr<juce::XmlElement> create (const JucePlugin& plugin)
{
    auto state = std::make_unique<juce::XmlElement> (stateTagName());

    for (size_t b = 0; b < Parameters::numBands; ++b)
    {
        const int band = (int) b;
        state->setAttribute (attribute ("fxGain", band), (double) plugin.gainParams[b]->get());
        state->setAttribute (attribute ("fxFreq", band), (double) plugin.freqParams[b]->get());
        state->setAttribute (attribute ("fxBW", band), (double) plugin.bwParams[b]->get());
        state->setAttribute (attribute ("fxSlope", band), plugin.slopeParams[b]->get());
        state->setAttribute (attribute ("fxEna", band), (int) plugin.enaParams[b]->get());
    }

    state->setAttribute ("fxBypass", (int) plugin.bypassParam->get());
    state->setAttribute ("fxMode", plugin.modeParam->get());
    state->setAttribute ("fxEnaAB", (int) plugin.abParam->get());
    state->setAttribute ("fxVolGain", (double) plugin.volGainParam->get());
    state->setAttribute ("fxResol", plugin.resolParam->get());
    state->setAttribute ("fxUpsampling", plugin.upsamplingParam->get());
    state->setAttribute ("fxSelectedBand", plugin.selectedBandParam->get());

    // The A/B switch's own entry is never stored.
    for (int j = 0; j < plugin.abBufferA->size(); ++j)
    {
        if (j == Parameters::enaAB)
            continue;

        state->setAttribute (attribute ("A_Buf", j), (double) plugin.abBufferA->get (j));
        state->setAttribute (attribute ("B_Buf", j), (double) plugin.abBufferB->get (j));
    }

    return state;
}

void apply (JucePlugin& plugin, const juce::XmlElement& state)
{
    for (size_t b = 0; b < Parameters::numBands; ++b)
    {
        const int band = (int) b;
        read (state, attribute ("fxGain", band), *plugin.gainParams[b]);
        read (state, attribute ("fxFreq", band), *plugin.freqParams[b]);
        read (state, attribute ("fxBW", band), *plugin.bwParams[b]);
        read (state, attribute ("fxSlope", band), *plugin.slopeParams[b]);
        read (state, attribute ("fxEna", band), *plugin.enaParams[b]);
    }

    read (state, "fxBypass", *plugin.bypassParam);
    read (state, "fxMode", *plugin.modeParam);
    read (state, "fxEnaAB", *plugin.abParam);
    read (state, "fxVolGain", *plugin.volGainParam);
    read (state, "fxUpsampling", *plugin.upsamplingParam);

    assign (state, "fxResol", *plugin.resolParam);
    assign (state, "fxSelectedBand", *plugin.selectedBandParam);

    // Loading sets the A/B switch but neither swaps nor applies a set.
    for (int j = 0; j < plugin.abBufferA->size(); ++j)
    {
        if (j == Parameters::enaAB)
            continue;

        read (state, attribute ("A_Buf", j), *plugin.abBufferA, j);
        read (state, attribute ("B_Buf", j), *plugin.abBufferB, j);
    }
}

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t size)
{
    if (data == nullptr || size <= containerHeaderSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != containerMagic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    // A length beyond the bytes present reads only what is there.
    const auto textSize = std::min (size - containerHeaderSize, (size_t) length);

    // JUCE's UTF-8 decoder reads on past a sequence cut off at the end; a zero-terminated copy
    // keeps it inside memory we own.
    juce::HeapBlock<char> copy (textSize + 1, true);
    std::memcpy (copy, bytes + containerHeaderSize, textSize);
    const juce::String text (juce::CharPointer_UTF8 (copy), juce::CharPointer_UTF8 (copy + textSize));

    if (! isSafeToParse (text) || ! outerStartTagIsClosed (text))
        return {};

    return juce::parseXML (text);
}

bool applyBinary (JucePlugin& plugin, const void* data, size_t size)
{
    const auto state = fromBinary (data, size);

    if (state == nullptr || ! state->hasTagName (stateTagName()))
        return false;

    plugin.applyStateXml (*state);
    return true;
}

bool saveSettingsFile (const JucePlugin& plugin, const juce::File& file)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*plugin.createStateXml(), block);

    juce::TemporaryFile temporary (file);

    {
        // Unbuffered, so that a short write (a full disk) fails here instead of in a flush
        // whose result nobody sees.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (! out.openedOk() || ! out.write (block.getData(), block.getSize()))
            return false;

        // Synchronises the file, so the bytes are on the disk before the rename shows them.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool loadSettingsFile (JucePlugin& plugin, const juce::File& file)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) && applyBinary (plugin, bytes.getData(), bytes.getSize());
}
} // namespace StateXml
