#pragma once

// Lanes A and B of the band chain as one value. Both lanes always run the same operations in the
// same order, so they share one SIMD register (SSE2 on x86-64, NEON on ARM) and each lane gives
// exactly what a scalar computation would.
using LanePair = double __attribute__ ((vector_size (16)));
