#pragma once

#include "BrevaneIIRFilter.h"
#include "LanePair.h"
#include "VectorOps.h"

// The band chain of a steady run (nothing switches, fades or ramps) at the oversampled rate: low
// cut, inner bands with the cutting bands' loop, high cut; and the dot products of the decimator
// that follows it. It is built once for SSE2, once for
// AVX2 and once for AVX-512, and every build gives the same values, bit for bit. With 256-bit
// vectors, the low and high cut run beside the inner bands in one loop when both have the same
// number of sections; otherwise, and with SSE2, the filters run one after the other.
namespace SteadyChain
{
// A one-section filter's coefficients (b0, b1, b2, a1, a2) and state (x1, x2, y1, y2) in place.
struct Filter
{
    const LanePair* c = nullptr;
    LanePair* z = nullptr;
};

// The low or high cut: the filter, to run it alone, and its sections' coefficients and states in
// place, to run it beside the inner bands.
struct Cut
{
    BrevaneIIRFilter* filter = nullptr; // null while off
    const LanePair* c = nullptr;
    LanePair* z = nullptr;
    int numSections = 0;
};

// The feedback lowpass; the inner bands, boosting and cutting ones each in band order with their
// weights, one section each; the loop's factor; and the low and high cut.
struct Bands
{
    Filter lowpass;
    Filter boosts[5], cuts[5];
    LanePair boostWeights[5] {}, cutWeights[5] {};
    int numBoosts = 0, numCuts = 0;
    LanePair loopFactor {};
    Cut lowCut, highCut;
};

// What the chain takes of a one-section filter, and of a cut that is on. Inlined for the
// sample-by-sample path, which takes them at every step; the builds for wider instruction sets
// never call them.
[[gnu::always_inline]] inline Filter filterOf (BrevaneIIRFilter& filter) noexcept
{
    return Filter { filter.firstCoefficients(), filter.firstState() };
}

[[gnu::always_inline]] inline Cut cutOf (BrevaneIIRFilter& filter) noexcept
{
    return Cut { &filter, filter.firstCoefficients(), filter.firstState(), filter.getNumSections() };
}

// Filters steps pairs in place and leaves every state where processing them one by one would.
// Audio thread; never blocks or allocates.
using Run = void (*) (const Bands& bands, LanePair* lanes, int steps);

// A build's entry points: the chain, and the dot products that decimate its output.
struct Build
{
    Run run = nullptr;
    VectorOps::DotProducts dotProducts = nullptr;
};

Build sse2() noexcept;
Build avx2() noexcept;
Build avx512() noexcept;

// The widest this processor runs.
Build widest() noexcept;
} // namespace SteadyChain
