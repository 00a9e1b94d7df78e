#include "VectorOps.h"

namespace VectorOps
{
LanePair dotProduct (const LanePair* a, const LanePair* b, int length) noexcept
{
    // Four independent sums keep the multipliers busy; the order is fixed, so the result is too.
    LanePair s0 {}, s1 {}, s2 {}, s3 {};
    int i = 0;

    for (; i + 4 <= length; i += 4)
    {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }

    for (; i < length; ++i)
        s0 += a[i] * b[i];

    return (s0 + s1) + (s2 + s3);
}
} // namespace VectorOps
