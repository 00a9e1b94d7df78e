#include "SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double powerFloor = 3.98107e-15; // 10 log10 of it is -144 dB

// With one block per half block of samples, a rising entry covers 99 % of a step in 0.2 s and
// a falling one in 10 s.
float smoothingFactor (float sampleRate, float seconds)
{
    const float ln001 = -4.6051702f;
    return sampleRate > 0.0f ? std::exp (ln001 * (float) SpectrumAnalyzer::binCount / (seconds * sampleRate)) : 0.0f;
}
} // namespace

SpectrumAnalyzer::SpectrumAnalyzer (double sampleRate)
{
    FFTLayer::makeHannWindow (window.get(), blockSize);
    setSampleRate (sampleRate);
    reset();
}

void SpectrumAnalyzer::setSampleRate (double sampleRate)
{
    if (sampleRate == coefficientRate)
        return;

    coefficientRate = sampleRate;
    const auto fs = (float) sampleRate;
    attack = (double) smoothingFactor (fs, 0.2f);
    release = (double) smoothingFactor (fs, 10.0f);
    width = fs * (1.0f / (float) blockSize);
}

void SpectrumAnalyzer::reset() noexcept
{
    std::fill_n (current.get(), spectrumSize, floorLevel);
    std::fill_n (shown.get(), spectrumSize, floorLevel);
}

void SpectrumAnalyzer::analyse (double* block) noexcept
{
    using namespace FFTLayer;

    multiply (block, window.get(), fftBuffer.get(), blockSize);
    fft.perform();
    powerSpectrum (fftBuffer.get(), block, binCount);
    multiply (block, 2.0 * powerScale, block, binCount);
    add (block, powerFloor, binCount);
    log10 (block, binCount);
    multiply (block, 10.0, current.get(), binCount);

    keepFinite();
    smooth();
}

// Samples that are NaN or infinite make NaN or infinite levels, which would stay in the smoothed
// spectrum for good: a NaN level counts as nothing, an infinite one as the loudest finite level.
void SpectrumAnalyzer::keepFinite() noexcept
{
    for (int k = 0; k < binCount; ++k)
    {
        auto& level = current[(size_t) k];
        if (std::isnan (level))
            level = floorLevel;
        else if (level > ceilingLevel)
            level = ceilingLevel;
    }
}

// Rising entries follow quickly, falling ones slowly; entry binCount takes part and stays at the
// floor, where reset put it.
void SpectrumAnalyzer::smooth() noexcept
{
    for (size_t k = 0; k < (size_t) spectrumSize; ++k)
    {
        const double now = current[k];
        const double coefficient = now > shown[k] ? attack : release;
        shown[k] = now + coefficient * (shown[k] - now);
    }
}
