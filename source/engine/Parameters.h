#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The one place that knows the parameter indices. The index is the parameter's identity for the
// host, the saved sets, the change queue and the editor, so the order never changes.
namespace Parameters
{
constexpr int numBands = 7;

constexpr int bypass = 0;
constexpr int volGain = 1;
constexpr int firstGain = 2;
constexpr int firstFreq = 9;
constexpr int firstBW = 16;
constexpr int firstSlope = 23;
constexpr int firstEna = 30;
constexpr int selectedBand = 37;
constexpr int mode = 38;
constexpr int enaAB = 39;
constexpr int upsampling = 40;
constexpr int resol = 41;
constexpr int count = 42;

constexpr int gain (int band) { return firstGain + band; }
constexpr int freq (int band) { return firstFreq + band; }
constexpr int bw (int band) { return firstBW + band; }
constexpr int slope (int band) { return firstSlope + band; }
constexpr int ena (int band) { return firstEna + band; }

constexpr float minGain = -18.0f, maxGain = 18.0f;
constexpr float minFreq = 16.0f, maxFreq = 20000.0f;
constexpr float minBW = 0.1f, maxBW = 4.0f, defaultBW = 1.3f;
constexpr int defaultSlope = 1, maxSlope = 3;
constexpr int numModes = 5;
// The processing modes' short names, by mode index.
constexpr const char* modeNames[numModes] { "LR", "L", "R", "M", "S" };
constexpr int automaticUpsampling = 4;
constexpr int defaultResol = 4;

// Mapping functions of the float ranges: (range start, range end, value to convert).
float gainFromNormalised (float start, float end, float v);
float gainToNormalised (float start, float end, float x);
float freqFromNormalised (float start, float end, float v);
float freqToNormalised (float start, float end, float x);
float bwFromNormalised (float start, float end, float v);
float bwToNormalised (float start, float end, float x);

// Frequency IDs count from 0 and skip "fxFreq6"; everything else counts bands from 1.
juce::String bandID (const char* prefix, int band);
juce::String freqID (int band);
juce::String bandName (const char* prefix, int band);
float defaultFreq (int band);

std::unique_ptr<juce::AudioParameterFloat> makeGain (const juce::String& id, const juce::String& name);
std::unique_ptr<juce::AudioParameterFloat> makeFreq (int band);
std::unique_ptr<juce::AudioParameterFloat> makeBW (int band);

// atoi's reading (leading white space, sign, digits; 0 when there are none) that saturates
// instead of overflowing on a hostile number.
int parseLeadingInt (const juce::String& text);
} // namespace Parameters
