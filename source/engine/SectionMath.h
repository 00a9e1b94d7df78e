#pragma once

// The arithmetic of one filter section, for both lanes in one vector or for two filters' lanes
// side by side in a vector twice as wide: every lane takes the same operations in the same order,
// so every width gives the same values. The order of operations is part of each filter's
// definition.
//
// Always inlined: the steady chain is compiled once per instruction set, and the code for each
// must never call a copy the linker took from the other.
namespace SectionMath
{
// Coefficients b0, b1, b2, a1, a2 and state x1, x2, y1, y2.
template <typename V>
[[gnu::always_inline]] inline V processSection (const V* c, V& x1, V& x2, V& y1, V& y2, V x) noexcept
{
    const V y = ((c[0] * x + c[1] * x1) + c[2] * x2) - c[3] * y1 - c[4] * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// A section's next output is b0·x plus this, which its state alone gives: b1·x1 + b2·x2 − a1·y1
// − a2·y2 in this order. A caller that needs the output before it knows the input (a feedback
// loop solved within the step) uses it.
template <typename V>
[[gnu::always_inline]] inline V freeResponse (const V* c, const V* z) noexcept
{
    return ((c[1] * z[0] + c[2] * z[1]) - c[3] * z[2]) - c[4] * z[3];
}

// The same two for a first-order section (b2 = a2 = 0). Dropping the zero terms changes no value
// and shortens the chain of dependent operations; x2 and y2 are never read, so they stay as
// clearing left them.
template <typename V>
[[gnu::always_inline]] inline V processFirstOrderSection (const V* c, V* z, V x) noexcept
{
    const V y = (c[0] * x + c[1] * z[0]) - c[3] * z[2];
    z[0] = x;
    z[2] = y;
    return y;
}

template <typename V>
[[gnu::always_inline]] inline V firstOrderFreeResponse (const V* c, const V* z) noexcept
{
    return c[1] * z[0] - c[3] * z[2];
}

// The cutting bands' feedback loop, solved within the step. With t = −u the input of every inner
// band, each cutting band's output is affine in t, y = G·t + S, and the feedback lowpass gives
// l = c0·m + Slp for its input m = Σ w·y. From u = W0 + l, with v = c0·w for each band:
//     u = (W0 + Σ v·S + Slp) / (1 + Σ v·G)
// Solving it, instead of feeding back the previous step's outputs, keeps the loop stable for every
// setting: neither the bands nor the lowpass turn its phase around, as a one-step delay does near
// the oversampled Nyquist frequency.
//
// The order of operations is part of the result: each sum runs over the cutting bands in band
// order, and t is ((W0 + Σ v·S) + Slp) × loopFactor, with loopFactor = −1 / (1 + Σ v·G)
// computed once per steady run, once per input sample otherwise, and at every step while an
// active band's gain ramps (a band crossing zero joins or leaves the loop). The lowpass's newest
// output enters last and no step divides, which keeps the chain of dependent operations short.
template <typename V>
[[gnu::always_inline]] inline V solveLoop (V w0, V weightedFree, V lowpassFree, V loopFactor) noexcept
{
    return ((w0 + weightedFree) + lowpassFree) * loopFactor;
}

// A sum over the cutting bands. Starting from the first term gives the value a start from 0
// gives, one addition sooner.
template <int count, typename V, typename Term>
[[gnu::always_inline]] inline V sumOver (Term term) noexcept
{
    if constexpr (count == 0)
        return V {};
    else
    {
        V sum = term (0);
        for (int k = 1; k < count; ++k)
            sum = sum + term (k);
        return sum;
    }
}
} // namespace SectionMath
