/*
 * Builds a two-lane cascade on storage sized for maxSections at construction, so later copies,
 * count changes and loads only move values. A sample passes through the sections in order, and
 * each section's output feeds the next. processRun keeps the state in locals for 1, 2 or 4
 * sections, and for other counts it calls processSample once per sample.
 */
#include "BrevaneIIRFilter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t doublesPerPair = sizeof (LanePair) / sizeof (double);
constexpr size_t statePerSection = 4;
} // namespace

// Both blocks always hold maxSections sections whatever the count, so coefficients and state can
// point into them for the filter's whole life.
BrevaneIIRFilter::BrevaneIIRFilter (int n)
    : coefficientBlock ((size_t) maxSections * valuesPerSection * doublesPerPair),
      stateBlock ((size_t) maxSections * statePerSection * doublesPerPair),
      coefficients (reinterpret_cast<LanePair*> (coefficientBlock.get())),
      state (reinterpret_cast<LanePair*> (stateBlock.get())),
      numSections (std::clamp (n, 0, maxSections))
{
}

BrevaneIIRFilter::BrevaneIIRFilter (const BrevaneIIRFilter& other) : BrevaneIIRFilter (other.numSections)
{
    copyFrom (other);
}

BrevaneIIRFilter::~BrevaneIIRFilter() = default;

void BrevaneIIRFilter::copyFrom (const BrevaneIIRFilter& other) noexcept
{
    numSections = other.numSections;
    std::copy_n (other.coefficients, numSections * valuesPerSection, coefficients);
    std::copy_n (other.state, numSections * (int) statePerSection, state);
}

void BrevaneIIRFilter::setNumSections (int n) noexcept { numSections = std::clamp (n, 1, maxSections); }

void BrevaneIIRFilter::loadAllSections (const double* values) noexcept
{
    // values must hold at least valuesPerSection doubles; the same five go into every section in
    // use, and sections past numSections keep what they had.
    for (int s = 0; s < numSections; ++s)
        for (int i = 0; i < valuesPerSection; ++i)
            coefficients[s * valuesPerSection + i] = LanePair { values[i], values[i] };
}

void BrevaneIIRFilter::clearState() noexcept
{
    std::fill_n (state, numSections * (int) statePerSection, LanePair {});
}

bool BrevaneIIRFilter::hasFiniteState() const noexcept
{
    // v − v is 0 for every finite v and NaN otherwise, so one sum without branches tells.
    LanePair sum {};
    for (int i = 0; i < numSections * (int) statePerSection; ++i)
        sum += state[i] - state[i];
    // With no sections the sum stays 0, so an empty cascade counts as finite.
    return sum[0] == 0.0 && sum[1] == 0.0;
}

template <int sections>
void BrevaneIIRFilter::processRunWith (LanePair* samples, int count) noexcept
{
    // Fixed-length local arrays replace per-sample state reads and writes; the closing loop stores
    // them back at 4·s + 0…3, the x1, x2, y1, y2 layout processSample uses, so either path can
    // follow the other.
    LanePair x1[sections], x2[sections], y1[sections], y2[sections];
    for (int s = 0; s < sections; ++s)
    {
        x1[s] = state[4 * s];
        x2[s] = state[4 * s + 1];
        y1[s] = state[4 * s + 2];
        y2[s] = state[4 * s + 3];
    }

    for (int i = 0; i < count; ++i)
    {
        LanePair x = samples[i];
        for (int s = 0; s < sections; ++s)
            x = processSection (coefficients + valuesPerSection * s, x1[s], x2[s], y1[s], y2[s], x);
        samples[i] = x;
    }

    for (int s = 0; s < sections; ++s)
    {
        state[4 * s] = x1[s];
        state[4 * s + 1] = x2[s];
        state[4 * s + 2] = y1[s];
        state[4 * s + 3] = y2[s];
    }
}

void BrevaneIIRFilter::processRun (LanePair* samples, int count) noexcept
{
    // Three sections, and zero, take the general path; with zero every sample becomes 0 on both
    // lanes.
    switch (numSections)
    {
        case 1: processRunWith<1> (samples, count); break;
        case 2: processRunWith<2> (samples, count); break;
        case 4: processRunWith<4> (samples, count); break;
        default:
            for (int i = 0; i < count; ++i)
                samples[i] = processSample (samples[i]);
            break;
    }
}
