#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>

// The stored value of JUCE's float, integer and switch parameters. JUCE keeps it private, and
// setValue, the one way in, stores whatever its clamping lets through, NaN included.
namespace ParameterStore
{
std::atomic<float>& of (juce::AudioParameterFloat&);
std::atomic<float>& of (juce::AudioParameterInt&);
std::atomic<float>& of (juce::AudioParameterBool&);
} // namespace ParameterStore

// A JUCE parameter that a NaN leaves as it was. JUCE's clamping to 0..1 lets NaN through, and
// the engine would design with it; a host may send one (through its VST 3 client, which calls
// setValueNotifyingHost with the raw value). Infinities act as the end of the range they point
// to, as JUCE's clamping makes them act, and every finite value is stored as JUCE stores it.
// Any thread; never blocks or allocates.
template <typename Param>
class FiniteParameter final : public Param
{
public:
    using Param::Param;

private:
    void setValue (float newValue) override
    {
        if (std::isnan (newValue))
            return;

        // A switch stores its normalised value unclamped; an infinity there would reach the
        // host, the sets and the saved state.
        const float normalised = std::isinf (newValue) ? (newValue > 0.0f ? 1.0f : 0.0f) : newValue;

        if constexpr (std::is_same_v<Param, juce::AudioParameterBool>)
            ParameterStore::of (*this) = normalised;
        else
            ParameterStore::of (*this) = this->convertFrom0to1 (normalised);

        this->valueChanged (this->get());
    }
};
