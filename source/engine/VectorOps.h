#pragma once

// The few vector routines the engine needs from a platform library, written so the compiler
// keeps them in SIMD registers.
namespace VectorOps
{
// The sum over i of a[i] × b[i]. Any thread; never blocks or allocates.
double dotProduct (const double* a, const double* b, int length) noexcept;
} // namespace VectorOps
