/*
 * Picks the widest build this processor runs: AVX-512 when both F and VL are present, otherwise
 * AVX2, otherwise SSE2.
 */
#include "SteadyChain.h"

#include <juce_core/juce_core.h>

SteadyChain::Build SteadyChain::widest() noexcept
{
    if (juce::SystemStats::hasAVX512F() && juce::SystemStats::hasAVX512VL())
        return avx512();
    return juce::SystemStats::hasAVX2() ? avx2() : sse2();
}
