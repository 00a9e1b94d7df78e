// Digital designs of the seven bands and of the feedback lowpass at the oversampled rate.
#include "Algo.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979;
constexpr double twoPi = 6.28318530717958;
const double sqrt2 = std::sqrt (2.0);
const double butterworthQ = 1.0 / sqrt2;
constexpr double halfLn2 = 0.34657359027997264;

// Past half the running rate the designs fold back or lose their stability, and a bell's sinh
// grows without bound as w0 nears pi; at low rates a band set higher acts here instead. Below
// 0.49 the largest sinh argument stays near 68. The range ends at 20 kHz, so from a running
// rate of 40.82 kHz up every design is the one asked for.
constexpr double designLimit = 0.49;

struct Design
{
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// The low and high shelf get their shape from their weight in the summing structure; alone
// they are plain first-order filters.
Design firstOrderHighpass (double f, double rate)
{
    const double p = std::exp (-twoPi * f / rate);
    Design d;
    d.b0 = (p + 1.0) * 0.5;
    d.b1 = -d.b0;
    d.a1 = -p;
    return d;
}

// Unity gain at 0 Hz and a zero at -0.12.
Design firstOrderLowpass (double f, double rate)
{
    const double p = std::exp (-twoPi * f / rate);
    Design d;
    d.b0 = (1.0 - p) / 1.12;
    d.b1 = 0.12 * d.b0;
    d.a1 = -p;
    return d;
}

// Bilinear with prewarping.
Design butterworthHighpass (double f, double rate)
{
    const double k = std::tan (pi * f / rate);
    const double u = 1.0 / ((k / butterworthQ + 1.0) + k * k);
    Design d;
    d.b0 = u;
    d.b1 = -2.0 * u;
    d.b2 = u;
    d.a1 = 2.0 * u * (k * k - 1.0);
    d.a2 = u * (k * k + (1.0 - k / butterworthQ));
    return d;
}

Design butterworthLowpass (double f, double rate)
{
    const double v = 1.0 / std::tan (pi * f / rate);
    const double u = 1.0 / ((v / butterworthQ + 1.0) + v * v);
    Design d;
    d.b0 = u;
    d.b1 = 2.0 * u;
    d.b2 = u;
    d.a1 = 2.0 * u * (1.0 - v * v);
    d.a2 = u * ((1.0 - v / butterworthQ) + v * v);
    return d;
}

// Band-pass with 0 dB peak gain and a bandwidth in octaves.
Design bell (double f, double octaves, double rate)
{
    const double w0 = twoPi * f / rate;
    const double alpha = std::sin (w0) * std::sinh (halfLn2 * octaves * w0 / std::sin (w0));
    Design d;
    d.b0 = alpha / (1.0 + alpha);
    d.b2 = -alpha / (1.0 + alpha);
    d.a1 = -2.0 * std::cos (w0) / (1.0 + alpha);
    d.a2 = (1.0 - alpha) / (1.0 + alpha);
    return d;
}

// 12, 24 and 48 dB per octave as one, two or four identical second-order sections.
int sectionsForSlope (int slope) { return slope == 1 ? 1 : (slope == 2 ? 2 : 4); }

void store (CoefficientSet& set, const Design& d, int sectionCount)
{
    set.values[0] = d.b0;
    set.values[1] = d.b1;
    set.values[2] = d.b2;
    set.values[3] = d.a1;
    set.values[4] = d.a2;
    set.sectionCount = sectionCount;
}
} // namespace

void Algo::updateCoefficients (int band)
{
    const double rate = upsamplingFactor * sampleRate;

    for (int j = 0; j < numBands; ++j)
    {
        if (band != -1 && j != band)
            continue;

        const auto b = (size_t) j;
        const double f = std::min (frequencySmoothers[b].getNextValue(), designLimit * rate);
        const double octaves = bandwidthSmoothers[b].getNextValue();
        const int slope = lastSlope[b];
        auto& set = *bandCoefficients[b];

        switch (j)
        {
            case 0:
                if (slope == 0)
                    store (set, firstOrderHighpass (f, rate), 1);
                else
                    store (set, butterworthHighpass (f, rate), sectionsForSlope (slope));
                break;
            case 1: store (set, firstOrderLowpass (f, rate), 1); break;
            case 5: store (set, firstOrderHighpass (f, rate), 1); break;
            case 6:
                if (slope == 0)
                    store (set, firstOrderLowpass (f, rate), 1);
                else
                    store (set, butterworthLowpass (f, rate), sectionsForSlope (slope));
                break;
            default: store (set, bell (f, octaves, rate), 1); break;
        }
    }

    // Its corner lies at the input sample rate.
    store (*feedbackCoefficients, firstOrderLowpass (sampleRate, rate), 1);
}
