#include "VectorOps.h"

namespace VectorOps
{
namespace
{
// numProducts dot products of a with b, b + stride, b + 2 × stride …, taken side by side so that
// their sums keep the vector unit busy together. Each has four independent sums in a fixed order,
// so its result is the same however many run beside it.
template <int numProducts>
void dotProductsOf (const LanePair* a, const LanePair* b, int length, int stride, LanePair* out) noexcept
{
    LanePair s[numProducts][4] {};
    int i = 0;

    for (; i + 4 <= length; i += 4)
        for (int p = 0; p < numProducts; ++p)
            for (int j = 0; j < 4; ++j)
                s[p][j] += a[i + j] * b[p * stride + i + j];

    for (; i < length; ++i)
        for (int p = 0; p < numProducts; ++p)
            s[p][0] += a[i] * b[p * stride + i];

    for (int p = 0; p < numProducts; ++p)
        out[p] = (s[p][0] + s[p][1]) + (s[p][2] + s[p][3]);
}
} // namespace

LanePair dotProduct (const LanePair* a, const LanePair* b, int length) noexcept
{
    LanePair result;
    dotProductsOf<1> (a, b, length, 0, &result);
    return result;
}

void dotProducts (const LanePair* a, const LanePair* b, int length, int stride, int count, LanePair* out) noexcept
{
    constexpr int together = 3;
    int n = 0;
    for (; n + together <= count; n += together)
        dotProductsOf<together> (a, b + n * stride, length, stride, out + n);
    for (; n < count; ++n)
        dotProductsOf<1> (a, b + n * stride, length, stride, out + n);
}
} // namespace VectorOps
