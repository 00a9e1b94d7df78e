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
} // namespace VectorOps
