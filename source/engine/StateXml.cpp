#include "StateXml.h"

#include "JucePlugin.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace StateXml
{
namespace
{
constexpr juce::uint32 containerMagic = 0x21324356; // "VC2!" read little-endian
constexpr size_t containerHeaderSize = 8;

// Where the outer element starts: after the white space, processing instructions (the XML
// declaration among them) and comments that JUCE's parser skips. Null when one is not closed.
std::optional<juce::CharPointer_UTF8> outerElement (juce::CharPointer_UTF8 p)
{
    for (p = p.findEndOfWhitespace();; p = p.findEndOfWhitespace())
    {
        const bool instruction = p[0] == '<' && p[1] == '?';
        const bool comment = p[0] == '<' && p[1] == '!' && p[2] == '-' && p[3] == '-';

        if (! instruction && ! comment)
            return p;

        p += instruction ? 2 : 4;
        const auto end = p.indexOf (juce::CharPointer_ASCII (instruction ? "?>" : "-->"));

        if (end < 0)
            return {};

        p += end + (instruction ? 2 : 3);
    }
}

// JUCE's parser recurses once per nested element, expands the entities of a document type
// declaration recursively without end, and loops forever on a processing instruction inside an
// element followed by text; a few bytes of hostile text crash or hang it. A state is one element
// after the declaration, without a document type, so text that could lead the parser into any
// of these is refused. The bound on elements is far above any state and far below a nesting
// that strains even a small thread stack.
bool isSafeToParse (const juce::String& text, juce::CharPointer_UTF8 element)
{
    constexpr int maxElements = 64;

    if (text.contains ("<!DOCTYPE") || element.indexOf (juce::CharPointer_ASCII ("<?")) >= 0)
        return false;

    // Every element the parser builds starts at a '<' that no '/', '!' or '?' follows.
    int elements = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() == '<' && *p != '/' && *p != '!' && *p != '?' && ++elements > maxElements)
            return false;

    return true;
}

// JUCE's parser hands back what it has read of the outer element when the text ends inside its
// start tag, so a cut-off state would load in part. The start tag must be closed.
bool startTagIsClosed (juce::CharPointer_UTF8 element)
{
    for (juce::juce_wchar quote = 0; ! element.isEmpty();)
    {
        const auto c = element.getAndAdvance();

        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return true;
    }

    return false;
}

// JUCE's parser, kept away from the text it cannot take.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto element = outerElement (text.getCharPointer());

    if (! element || ! isSafeToParse (text, *element) || ! startTagIsClosed (*element))
        return {};

    // JUCE's reading of a hexadecimal character reference steps one character past where the
    // reference stops; at the end of the text that is past the end. White space after the
    // document changes nothing else.
    return juce::parseXML (text + " ");
}

juce::String attribute (const char* prefix, int number) { return prefix + juce::String (number); }

// JUCE's reading of a double (String::getDoubleValue). JUCE accumulates the exponent in an int
// that a long run of exponent digits overflows, so such an exponent is first shortened to one
// that still takes the value past every double's range.
double parseDouble (const juce::String& text)
{
    constexpr int maxExponentDigits = 9;

    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    for (bool point = false;; ++p)
        if (! p.isDigit() && (*p != '.' || std::exchange (point, true)))
            break;

    if (*p != 'e' && *p != 'E')
        return text.getDoubleValue();

    auto digits = p + 1;

    if (*digits == '-' || *digits == '+')
        ++digits;

    while (*digits == '0')
        ++digits;

    int count = 0;

    for (auto d = digits; d.isDigit() && count <= maxExponentDigits; ++d)
        ++count;

    if (count <= maxExponentDigits)
        return text.getDoubleValue();

    return (juce::String (text.getCharPointer(), digits) + juce::String::repeatedString ("9", maxExponentDigits)).getDoubleValue();
}

// A "nan" would pass every range limit unchanged, so it counts as a missing attribute.
double readDouble (const juce::XmlElement& state, const juce::String& name, double fallback)
{
    if (! state.hasAttribute (name))
        return fallback;

    const auto value = parseDouble (state.getStringAttribute (name));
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

    // A length beyond the bytes present reads only what is there, and a zero byte ends the
    // text, as in JUCE's reading of it.
    const auto* start = bytes + containerHeaderSize;
    const auto textSize = strnlen (start, std::min (size - containerHeaderSize, (size_t) length));

    // JUCE keeps the bytes as they are and steps through them by their lead bytes alone, so
    // text that is not valid UTF-8 would lead its parser past the end.
    if (! juce::CharPointer_UTF8::isValidString (start, (int) textSize))
        return {};

    return parse (juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + textSize)));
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
    // A folder of that name would be removed to make room, if empty.
    if (file.isDirectory())
        return false;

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
    // A state is a few kilobytes; reading a huge file whole would stall the editor or exhaust
    // memory. Pipes and devices report no size, so they are never opened, and a file that grows
    // meanwhile is read no further than the limit.
    const auto size = file.getSize();

    if (file.isDirectory() || size <= 0 || size > maxSettingsFileSize)
        return false;

    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;

    if (! in.openedOk())
        return false;

    in.readIntoMemoryBlock (bytes, maxSettingsFileSize + 1);

    return ! in.getStatus().failed() && bytes.getSize() <= (size_t) maxSettingsFileSize
           && applyBinary (plugin, bytes.getData(), bytes.getSize());
}
} // namespace StateXml
