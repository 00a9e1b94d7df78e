/*
 * Builds the per-band float parameters and the mappings between their plain and normalised values.
 * makeGain, makeFreq and makeBW each hand makeFloat a range with its pair of mapping functions.
 * makeFloat wraps the parameter in FiniteParameter and has readTypedNumber read typed text.
 * parseLeadingInt serves integer reading elsewhere, such as the saved state.
 */
#include "Parameters.h"

#include "FiniteParameter.h"

#include <climits>
#include <cmath>

namespace Parameters
{
namespace
{
// log10 (20000 / 16) to seven digits, as a float; the frequency mappings ignore the range.
constexpr float freqDecades = 3.09691f;

constexpr float defaultFreqs[numBands] { 16.0f, 80.0f, 250.0f, 2000.0f, 7200.0f, 12500.0f, 18000.0f };
// Maps a band index to the number in its "fxFreq" ID; band 6 takes 7.
constexpr int freqIDNumbers[numBands] { 0, 1, 2, 3, 4, 5, 7 };

// JUCE's reading of a typed number, except that a text reading as NaN ("nan", "-nan") counts as
// one without a number, as "abc" does.
float readTypedNumber (const juce::String& text)
{
    const float value = text.getFloatValue();
    return std::isnan (value) ? 0.0f : value;
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const juce::String& id, const juce::String& name,
                                                      juce::NormalisableRange<float> range, float defaultValue)
{
    return std::make_unique<FiniteParameter<juce::AudioParameterFloat>> (
        juce::ParameterID { id }, name, std::move (range), defaultValue,
        juce::AudioParameterFloatAttributes().withValueFromStringFunction (readTypedNumber));
}
} // namespace

// Linear over the range, reaching start at v = 0 only because the gain range is symmetric: with
// -18 and 18, v = 0 gives -18, 0.5 gives 0 and 1 gives 18.
float gainFromNormalised (float start, float end, float v) { return (end - start) * v - end; }
float gainToNormalised (float start, float end, float x) { return (x + end) / (end - start); }

float freqFromNormalised (float, float, float v)
{
    // Computed in double and narrowed once; v = 0 gives 16 and v = 1 about 20000.
    return (float) (16.0 * std::pow (10.0, (double) freqDecades * (double) v));
}

// Inverse of freqFromNormalised, since multiplying by 0.0625 divides by 16: 16 maps to 0 and 20000
// to log10 (1250) / freqDecades, about 1.
float freqToNormalised (float, float, float x) { return std::log10 (x * 0.0625f) / freqDecades; }

float bwFromNormalised (float start, float end, float v) { return start + (end - start) * v; }
float bwToNormalised (float start, float end, float x) { return (x - start) / (end - start); }

juce::String bandID (const char* prefix, int band) { return prefix + juce::String (band + 1); }
juce::String freqID (int band) { return "fxFreq" + juce::String (freqIDNumbers[band]); }
juce::String bandName (const char* prefix, int band) { return prefix + juce::String (band + 1); }
float defaultFreq (int band) { return defaultFreqs[band]; }

std::unique_ptr<juce::AudioParameterFloat> makeGain (const juce::String& id, const juce::String& name)
{
    return makeFloat (id, name, { minGain, maxGain, gainFromNormalised, gainToNormalised }, 0.0f);
}

std::unique_ptr<juce::AudioParameterFloat> makeFreq (int band)
{
    return makeFloat (freqID (band), bandName ("Freq C", band),
                      { minFreq, maxFreq, freqFromNormalised, freqToNormalised }, defaultFreq (band));
}

std::unique_ptr<juce::AudioParameterFloat> makeBW (int band)
{
    return makeFloat (bandID ("fxBW", band), bandName ("BW C", band),
                      { minBW, maxBW, bwFromNormalised, bwToNormalised }, defaultBW);
}

int parseLeadingInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    long long magnitude = 0;
    for (; p.isDigit(); ++p)
        magnitude = std::min (magnitude * 10 + (*p - '0'), (long long) INT_MAX + 1);

    const long long value = negative ? -magnitude : std::min (magnitude, (long long) INT_MAX);
    return (int) std::max (value, (long long) INT_MIN);
}
} // namespace Parameters
