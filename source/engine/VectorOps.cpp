/*
 * The single-product and plain-vector entry points both use the shared templates with LanePair
 * vectors, so each product keeps four separate sums.
 */
#include "VectorOps.h"

namespace VectorOps
{
LanePair dotProduct (const LanePair* a, const LanePair* b, int length) noexcept
{
    LanePair result;
    // With one product only b itself is read, so the stride is never used and 0 serves.
    dotProductsOf<LanePair, 1> (a, b, length, 0, &result);
    return result;
}

void dotProducts (const LanePair* a, const LanePair* b, int length, int stride, int count, LanePair* out) noexcept
{
    dotProductsWith<LanePair> (a, b, length, stride, count, out);
}
} // namespace VectorOps
