#include "FiniteParameter.h"

namespace ParameterStore
{
namespace
{
// A private member may be named in an explicit instantiation, and only there; each one below
// defines memberOf for its parameter kind.
template <typename Param, std::atomic<float> Param::*member>
struct Member
{
    friend std::atomic<float> Param::*memberOf (Param*) { return member; }
};

template struct Member<juce::AudioParameterFloat, &juce::AudioParameterFloat::value>;
template struct Member<juce::AudioParameterInt, &juce::AudioParameterInt::value>;
template struct Member<juce::AudioParameterBool, &juce::AudioParameterBool::value>;

std::atomic<float> juce::AudioParameterFloat::*memberOf (juce::AudioParameterFloat*);
std::atomic<float> juce::AudioParameterInt::*memberOf (juce::AudioParameterInt*);
std::atomic<float> juce::AudioParameterBool::*memberOf (juce::AudioParameterBool*);
} // namespace

std::atomic<float>& of (juce::AudioParameterFloat& parameter) { return parameter.*memberOf (&parameter); }
std::atomic<float>& of (juce::AudioParameterInt& parameter) { return parameter.*memberOf (&parameter); }
std::atomic<float>& of (juce::AudioParameterBool& parameter) { return parameter.*memberOf (&parameter); }
} // namespace ParameterStore
