#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class JucePlugin;

// The processor's whole user state (every parameter and both settings sets) as one XML element,
// that element in JUCE's binary container, and settings files holding exactly those bytes. The
// same bytes are the host's state block and the content of a ".vrn" file.
namespace StateXml
{
// The plug-in code read as a 32-bit number, in decimal: "1448038990".
juce::String stateTagName();

// Any thread. The element for the parameters' current values and the two sets as they stand.
std::unique_ptr<juce::XmlElement> create (const JucePlugin& plugin);

// Any thread, the audio thread excepted. Sets every parameter with host notification and
// replaces the sets' entries; does not test the tag.
void apply (JucePlugin& plugin, const juce::XmlElement& state);

// The element held in a container of JUCE's binary layout (magic "VC2!", length, UTF-8 text,
// zero byte), or null when the bytes hold none. Never reads outside the given bytes.
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t size);

// Any thread, the audio thread excepted. Reads a container and applies its element when the
// tag is ours; otherwise changes nothing. Returns whether it applied a state.
bool applyBinary (JucePlugin& plugin, const void* data, size_t size);

// Message thread (the settings menu). Writes the container to a temporary file beside the
// target and renames it over the target, so a failed save leaves any previous file as it was.
bool saveSettingsFile (const JucePlugin& plugin, const juce::File& file);

// Message thread (the settings menu). A file that cannot be read, is larger than this or holds
// no state of ours changes nothing.
constexpr juce::int64 maxSettingsFileSize = 1 << 20;
bool loadSettingsFile (JucePlugin& plugin, const juce::File& file);
} // namespace StateXml
