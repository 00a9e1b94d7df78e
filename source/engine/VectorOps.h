#pragma once

#include "LanePair.h"

// The few vector routines the engine needs from a platform library, written so the compiler
// keeps them in SIMD registers.
namespace VectorOps
{
// The sum over i of a[i] × b[i], for both lanes at once: two dot products of interleaved
// channels. Any thread; never blocks or allocates.
LanePair dotProduct (const LanePair* a, const LanePair* b, int length) noexcept;

// out[n] = dotProduct (a, b + n × stride, length) for n below count, each bit for bit the same,
// computed several at a time. Any thread; never blocks or allocates.
void dotProducts (const LanePair* a, const LanePair* b, int length, int stride, int count, LanePair* out) noexcept;
using DotProducts = void (*) (const LanePair* a, const LanePair* b, int length, int stride, int count, LanePair* out);

// numProducts dot products of a with b, b + stride, b + 2 × stride …, taken side by side so that
// their sums keep the vector unit busy together. Each has four independent sums, of the terms
// i = 0, 1, 2, 3 (mod 4), in a fixed order, so its result is the same however many run beside
// it, and whether V holds one pair of lanes, two or four (the four sums side by side). Always
// inlined, so that code built for wider vectors keeps its own copy.
template <typename V, int numProducts>
[[gnu::always_inline]] inline void dotProductsOf (const LanePair* a, const LanePair* b, int length, int stride, LanePair* out) noexcept
{
    constexpr int pairsPerVector = (int) (sizeof (V) / sizeof (LanePair));
    constexpr int vectors = 4 / pairsPerVector;
    static_assert (vectors * pairsPerVector == 4, "the four sums fill whole vectors");
    const auto load = [] (const LanePair* p) __attribute__ ((always_inline)) {
        V v;
        __builtin_memcpy (&v, p, sizeof v);
        return v;
    };

    V s[numProducts][vectors] {};
    int i = 0;
    for (; i + 4 <= length; i += 4)
        for (int p = 0; p < numProducts; ++p)
            for (int j = 0; j < vectors; ++j)
                s[p][j] += load (a + i + j * pairsPerVector) * load (b + p * stride + i + j * pairsPerVector);

    for (int p = 0; p < numProducts; ++p)
    {
        LanePair sums[4];
        __builtin_memcpy (sums, s[p], sizeof sums);
        for (int t = i; t < length; ++t)
            sums[0] += a[t] * b[p * stride + t];
        out[p] = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }
}

// dotProducts, with vectors of type V; the wider V, the fewer registers each takes and the more
// run side by side.
template <typename V>
[[gnu::always_inline]] inline void dotProductsWith (const LanePair* a, const LanePair* b, int length, int stride, int count, LanePair* out) noexcept
{
    constexpr int together = 3 * (int) (sizeof (V) / sizeof (LanePair));
    int n = 0;
    for (; n + together <= count; n += together)
        dotProductsOf<V, together> (a, b + n * stride, length, stride, out + n);
    for (; n < count; ++n)
        dotProductsOf<V, 1> (a, b + n * stride, length, stride, out + n);
}
} // namespace VectorOps
