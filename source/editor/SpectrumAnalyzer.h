#pragma once

#include "AlignedBlock.h"
#include "FFTLayer.h"

// The Graph's analyzer state: the spectrum of the latest analysis block in dB, and the smoothed
// spectrum the Graph draws, with the FFT resources and smoothing factors behind them. Everything
// here is made, used and freed on the message thread.
class SpectrumAnalyzer
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int blockSize = 1 << fftOrder; // 2048 samples
    static constexpr int binCount = blockSize / 2;  // bins 0..1023 are computed
    static constexpr int spectrumSize = binCount + 1;
    static constexpr double floorLevel = -144.0;
    static constexpr double powerScale = 1.632993161855452; // the square root of 8/3

    // The loudest level a finite power reaches; a block with infinities is shown at it.
    static constexpr double ceilingLevel = 3082.547155599167;

    explicit SpectrumAnalyzer (double sampleRate);

    // Makes the smoothing factors and the bin width for this rate, unless they were made for it
    // already. A rate of 0 (nothing prepared yet) gives no smoothing and a bin width of 0.
    void setSampleRate (double sampleRate);

    // Every entry of both spectra back to the floor.
    void reset() noexcept;

    // The spectrum of one analysis block of blockSize samples, which serves as scratch too;
    // then the shown spectrum moves towards it. Allocates nothing.
    void analyse (double* block) noexcept;

    const double* currentSpectrum() const noexcept { return current.get(); }
    const double* shownSpectrum() const noexcept { return shown.get(); }
    double attackCoefficient() const noexcept { return attack; }
    double releaseCoefficient() const noexcept { return release; }
    float binWidth() const noexcept { return width; }

private:
    AlignedBlock fftBuffer { blockSize + 2 };
    FFTLayer::RealForwardFFT fft { fftOrder, fftBuffer.get() };
    AlignedBlock window { blockSize };
    AlignedBlock current { spectrumSize };
    AlignedBlock shown { spectrumSize };

    double attack = 0.0, release = 0.0;
    float width = 0.0f;
    double coefficientRate = -1.0; // the rate the three values above were made for

    void keepFinite() noexcept;
    void smooth() noexcept;
};
