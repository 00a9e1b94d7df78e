#pragma once

// The band chain of one lane written out again, step by step in plain doubles, with the cutting
// bands' feedback loop solved within the step:
//   with t = −u the input of every inner band, each cutting band gives y = G·t + S (G = b0 and
//   S = b1·x1 + b2·x2 − a1·y1 − a2·y2 from its state; while it fades, G and S mixed with its
//   partner like its output), the feedback lowpass gives l = c0·m + Slp for m = Σ w·y, and
//   u = W0 + l gives u = (W0 + Σ v·S + Slp) / (1 + Σ v·G) with v = c0·w;
//   then every filter runs on its real input in direct form I.
// The operations follow the order the engine defines for the result: sums in band order, the
// numerator (W0 + Σ v·S) + Slp, and t = numerator × (−1 / (1 + Σ v·G)). Only the designs come
// from the engine (their formulas are checked elsewhere); nothing here runs the engine's code.
#include "CoefficientSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

namespace LoopModel
{
struct Section
{
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double step (double x)
    {
        const double y = ((b0 * x + b1 * x1) + b2 * x2) - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // The next output for a zero input.
    double free() const { return ((b1 * x1 + b2 * x2) - a1 * y1) - a2 * y2; }

    void clear() { x1 = x2 = y1 = y2 = 0; }
};

inline Section sectionOf (const CoefficientSet& set)
{
    const double* c = set.values;
    return { c[0], c[1], c[2], c[3], c[4] };
}

inline double mix (double w, double p, double q) { return w * p + (1.0 - w) * q; }

struct Band
{
    bool active = false;
    std::vector<Section> sections; // one for the inner bands

    // While it fades: the weight of its partner, and the old section a slope fade runs on 0.
    bool fading = false;
    double fade = 0.0;
    bool sloping = false;
    Section previous;

    // Inner bands only: the gain, ramping per step while the band is active.
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> gain;

    double weight() const { return std::abs (gain.getCurrentValue() / 18.0) * 2.5; }
    bool cutting() const { return active && ! (gain.getCurrentValue() > 0.0); }

    double run (double x)
    {
        for (auto& s : sections)
            x = s.step (x);
        return x;
    }
};

// One lane: band 0, the inner bands 1 … 5 and the lowpass, band 6.
struct Chain
{
    Band bands[7];
    Section lowpass;

    double step (double x)
    {
        double v = bands[0].active ? bands[0].run (x) : x;
        const double w0 = v;

        for (int k = 1; k <= 5; ++k)
            if (bands[k].active && bands[k].gain.isSmoothing())
                bands[k].gain.getNextValue();

        const double c0 = lowpass.b0;
        double partner[7] {};
        double sumS = 0.0, sumG = 0.0;
        for (int k = 1; k <= 5; ++k)
        {
            auto& band = bands[k];
            if (! band.cutting())
                continue;

            double g = band.sections[0].b0;
            double s = band.sections[0].free();
            if (band.fading)
            {
                partner[k] = band.sloping ? band.previous.step (0.0) : 0.0;
                s = mix (band.fade, partner[k], s);
                g = (1.0 - band.fade) * g;
            }
            sumS = sumS + (c0 * band.weight()) * s;
            sumG = sumG + (c0 * band.weight()) * g;
        }
        const double t = ((w0 + sumS) + lowpass.free()) * (-1.0 / (1.0 + sumG));

        double m = 0.0, q = -w0;
        for (int k = 1; k <= 5; ++k)
        {
            auto& band = bands[k];
            if (! band.active)
                continue;

            const bool cutting = band.cutting();
            if (! cutting && band.fading)
                partner[k] = band.sloping ? band.previous.step (0.0) : 0.0;

            double y = band.sections[0].step (t);
            if (band.fading)
                y = mix (band.fade, partner[k], y);

            if (cutting)
                m = m + band.weight() * y;
            else
                q = q + band.weight() * y;
        }
        lowpass.step (m);

        v = -((w0 + q) + t);
        return bands[6].active ? bands[6].run (v) : v;
    }
};
} // namespace LoopModel
