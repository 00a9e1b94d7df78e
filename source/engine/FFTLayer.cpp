#include "FFTLayer.h"

#include <fftw3.h>

#include <cmath>

namespace FFTLayer
{
namespace
{
// FFTW's planner is one per process, shared with any other plug-in that uses the same library;
// only execution is thread-safe unless the planner is told to lock.
void makePlannerThreadSafe()
{
    static const bool done = [] {
        fftw_make_planner_thread_safe();
        return true;
    }();
    (void) done;
}
} // namespace

struct RealForwardFFT::Plan
{
    fftw_plan handle = nullptr;
};

// Planned by estimate, which leaves the buffer untouched, on the very buffer it runs on.
RealForwardFFT::RealForwardFFT (int order, double* buffer)
    : plan (std::make_unique<Plan>()), data (buffer), points (1 << order)
{
    makePlannerThreadSafe();
    plan->handle = fftw_plan_dft_r2c_1d (points, buffer, reinterpret_cast<fftw_complex*> (buffer), FFTW_ESTIMATE);
}

RealForwardFFT::~RealForwardFFT() { fftw_destroy_plan (plan->handle); }

void RealForwardFFT::perform() noexcept
{
    fftw_execute (plan->handle);
    multiply (data, 1.0 / points, data, points + 2);
}

void makeHannWindow (double* window, int n)
{
    constexpr double twoPi = 6.283185307179586;
    for (int k = 0; k < n; ++k)
        window[k] = 0.5 - 0.5 * std::cos (twoPi * k / (n - 1));
}

void multiply (const double* a, const double* b, double* destination, int n) noexcept
{
    for (int k = 0; k < n; ++k)
        destination[k] = a[k] * b[k];
}

void multiply (const double* source, double factor, double* destination, int n) noexcept
{
    for (int k = 0; k < n; ++k)
        destination[k] = source[k] * factor;
}

void add (double* data, double value, int n) noexcept
{
    for (int k = 0; k < n; ++k)
        data[k] += value;
}

void log10 (double* data, int n) noexcept
{
    for (int k = 0; k < n; ++k)
        data[k] = std::log10 (data[k]);
}

void powerSpectrum (const double* complexValues, double* destination, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        const double re = complexValues[2 * k], im = complexValues[2 * k + 1];
        destination[k] = re * re + im * im;
    }
}
} // namespace FFTLayer
