#include "VectorOps.h"

#include "LanePair.h"

#include <cstring>

namespace VectorOps
{
namespace
{
inline LanePair load (const double* p) noexcept
{
    LanePair v;
    std::memcpy (&v, p, sizeof (v)); // the windows of the delay lines start anywhere
    return v;
}
} // namespace

double dotProduct (const double* a, const double* b, int length) noexcept
{
    // Four independent sums keep the multipliers busy; the order is fixed, so the result is too.
    LanePair s0 {}, s1 {}, s2 {}, s3 {};
    int i = 0;

    for (; i + 8 <= length; i += 8)
    {
        s0 += load (a + i) * load (b + i);
        s1 += load (a + i + 2) * load (b + i + 2);
        s2 += load (a + i + 4) * load (b + i + 4);
        s3 += load (a + i + 6) * load (b + i + 6);
    }

    const LanePair s = (s0 + s1) + (s2 + s3);
    double sum = s[0] + s[1];

    for (; i < length; ++i)
        sum += a[i] * b[i];

    return sum;
}
} // namespace VectorOps
