#pragma once

// The engine's designs and its band structure written out again from their formulas, in long
// double and without any of the engine's code, to check the engine against.
#include "Decimator.h"
#include "JucePlugin.h"

#include <cmath>
#include <complex>
#include <vector>

namespace Reference
{
using Real = long double;
using Complex = std::complex<Real>;

constexpr Real pi = 3.14159265358979L;
constexpr Real twoPi = 6.28318530717958L;

struct Section
{
    Real b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

struct Design
{
    Section section;
    int sections = 1;
};

inline Section onePoleLowpass (Real f, Real rate)
{
    const Real p = std::exp (-twoPi * f / rate);
    const Real b0 = (1 - p) / 1.12L;
    return { b0, 0.12L * b0, 0, -p, 0 };
}

inline Section onePoleHighpass (Real f, Real rate)
{
    const Real p = std::exp (-twoPi * f / rate);
    const Real b0 = (p + 1) / 2;
    return { b0, -b0, 0, -p, 0 };
}

inline int sectionsFor (int slope) { return slope <= 1 ? 1 : (slope == 2 ? 2 : 4); }

inline Design design (int band, int slope, Real f, Real octaves, Real rate)
{
    const Real q = 1 / std::sqrt (Real (2));

    if ((band == 0 || band == 6) && slope != 0)
    {
        // Second-order Butterworth, bilinear with prewarping: highpass for band 0, lowpass for 6.
        const Real k = band == 0 ? std::tan (pi * f / rate) : 1 / std::tan (pi * f / rate);
        const Real u = 1 / (k / q + 1 + k * k);
        const Real sign = band == 0 ? -1 : 1;
        const Real a1 = band == 0 ? 2 * u * (k * k - 1) : 2 * u * (1 - k * k);
        return { { u, sign * 2 * u, u, a1, u * (k * k + 1 - k / q) }, sectionsFor (slope) };
    }

    switch (band)
    {
        case 0:
        case 5: return { onePoleHighpass (f, rate), 1 };
        case 1:
        case 6: return { onePoleLowpass (f, rate), 1 };
        default:
        {
            const Real w0 = twoPi * f / rate;
            const Real alpha = std::sin (w0) * std::sinh (std::log (Real (2)) / 2 * octaves * w0 / std::sin (w0));
            const Real n = 1 + alpha;
            return { { alpha / n, 0, -alpha / n, -2 * std::cos (w0) / n, (1 - alpha) / n }, 1 };
        }
    }
}

inline Section feedbackLowpass (int factor) { return onePoleLowpass (1, factor); }

// H(e^jw) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
inline Complex response (const Section& s, Real w)
{
    const Complex z1 = std::polar (Real (1), -w);
    const Complex z2 = z1 * z1;
    return (s.b0 + s.b1 * z1 + s.b2 * z2) / (Real (1) + s.a1 * z1 + s.a2 * z2);
}

inline Complex response (const Design& d, Real w) { return std::pow (response (d.section, w), d.sections); }

// What the structure gives at the oversampled rate for the plug-in's current settings: low cut,
// then the inner bands, boosting ones added (1 + B), cutting ones divided out through the
// feedback lowpass within the same step (1 + FB C), then high cut.
inline Complex chainResponse (const JucePlugin& p, Real fs, int factor, Real w)
{
    const Real rate = fs * factor;
    const auto bandDesign = [&] (int band) {
        const auto b = (size_t) band;
        return design (band, p.slopeParams[b]->get(), p.freqParams[b]->get(), p.bwParams[b]->get(), rate);
    };

    Complex boost = 0, cut = 0;
    for (int band = 1; band <= 5; ++band)
    {
        if (! p.enaParams[(size_t) band]->get())
            continue;

        const Real g = p.gainParams[(size_t) band]->get();
        const Complex weighted = std::abs (g / 18) * Real (2.5) * response (bandDesign (band), w);
        (g > 0 ? boost : cut) += weighted;
    }

    Complex h = (Real (1) + boost) / (Real (1) + response (feedbackLowpass (factor), w) * cut);
    if (p.enaParams[0]->get())
        h *= response (bandDesign (0), w);
    if (p.enaParams[6]->get())
        h *= response (bandDesign (6), w);
    return h;
}

// Input to output at w (radians per input sample): zero stuffing, the chain and the decimation
// filter at the oversampled rate, every F-th step kept and the level made up by F. The images
// that the filter lets through alias back, so the response is the sum over them.
inline Complex predictedResponse (const JucePlugin& p, Real fs, int factor, Real w)
{
    if (factor == 1)
        return chainResponse (p, fs, 1, w);

    const double* taps = Decimator::tapsFor (factor);
    Complex sum = 0;
    for (int m = 0; m < factor; ++m)
    {
        const Real wm = (w - twoPi * m) / factor;
        Complex decimation = 0;
        for (int t = 0; t < Decimator::numTaps; ++t)
            decimation += (Real) taps[t] * std::polar (Real (1), -wm * t);
        sum += chainResponse (p, fs, factor, wm) * decimation;
    }
    return sum;
}

// The discrete-time Fourier transform of a measured impulse response at w.
inline Complex measuredResponse (const std::vector<double>& h, Real w)
{
    const Complex step = std::polar (Real (1), -w);
    Complex phasor = 1, sum = 0;
    for (double value : h)
    {
        sum += (Real) value * phasor;
        phasor *= step;
    }
    return sum;
}

inline double dB (Complex h) { return 20.0 * std::log10 ((double) std::abs (h)); }
} // namespace Reference
