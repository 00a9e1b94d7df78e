#pragma once

#include <memory>

// The signal routines the analyzer needs from a platform library, on FFTW: one real forward FFT
// and a few element-wise operations over arrays of doubles.
namespace FFTLayer
{
// A real forward FFT of 2^order points, done in place on a buffer of 2^order + 2 doubles that the
// caller owns and keeps alive as long as this object. The result is divided by the point count
// and packed as 2^(order-1) + 1 complex values (re, im) for the bins 0 .. N/2.
// Made and destroyed on the message thread (planning is serialised process-wide); perform may run
// on any one thread at a time and neither blocks nor allocates.
class RealForwardFFT
{
public:
    RealForwardFFT (int order, double* buffer);
    ~RealForwardFFT();

    RealForwardFFT (const RealForwardFFT&) = delete;
    RealForwardFFT& operator= (const RealForwardFFT&) = delete;

    int size() const noexcept { return points; }
    void perform() noexcept;

private:
    struct Plan;
    std::unique_ptr<Plan> plan;
    double* data;
    int points;
};

// The symmetric Hann window of n points, 0.5 - 0.5 cos (2 pi k / (n - 1)).
void makeHannWindow (double* window, int n);

// Element-wise operations; source and destination may be the same array.
void multiply (const double* a, const double* b, double* destination, int n) noexcept;
void multiply (const double* source, double factor, double* destination, int n) noexcept;
void add (double* data, double value, int n) noexcept;
void log10 (double* data, int n) noexcept;

// re^2 + im^2 of n complex values stored as (re, im) pairs.
void powerSpectrum (const double* complexValues, double* destination, int n) noexcept;
} // namespace FFTLayer
