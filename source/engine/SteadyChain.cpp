#include "SteadyChain.h"

#include "BrevaneIIRFilter.h"

#include <juce_core/juce_core.h>

SteadyChain::Run SteadyChain::widest() noexcept
{
    if (juce::SystemStats::hasAVX512F() && juce::SystemStats::hasAVX512VL())
        return avx512();
    return juce::SystemStats::hasAVX2() ? avx2() : sse2();
}

SteadyChain::Filter SteadyChain::filterOf (BrevaneIIRFilter& filter) noexcept
{
    jassert (filter.getNumSections() == 1);
    return Filter { filter.firstCoefficients(), filter.firstState() };
}

SteadyChain::Cut SteadyChain::cutOf (BrevaneIIRFilter& filter) noexcept
{
    return Cut { &filter, filter.firstCoefficients(), filter.firstState(), filter.getNumSections() };
}
