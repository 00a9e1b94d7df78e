#pragma once

// The steady chain's loop, included by one file per instruction set. Everything here is inlined
// or has internal linkage, so each of those files keeps code built for its own instruction set;
// for the same reason nothing from the standard library is instantiated here, and of the filter
// class only processRun, which is compiled elsewhere, is called.
#include "BrevaneIIRFilter.h"
#include "SectionMath.h"
#include "SteadyChain.h"

namespace
{
using SteadyChain::Bands;
using SteadyChain::Cut;
using SteadyChain::Filter;

// The inner bands with their states held in locals along the run.
template <int numCuts>
class InnerBands
{
public:
    explicit InnerBands (const Bands& b) noexcept : bands (b)
    {
        for (int i = 0; i < 5; ++i)
            lc[i] = b.lowpass.c[i];
        for (int j = 0; j < 4; ++j)
            lz[j] = b.lowpass.z[j];
        for (int k = 0; k < numCuts; ++k)
        {
            for (int i = 0; i < 5; ++i)
                c[k][i] = b.cuts[k].c[i];
            for (int j = 0; j < 4; ++j)
                z[k][j] = b.cuts[k].z[j];
            w[k] = b.cutWeights[k];
            v[k] = lc[0] * w[k];
        }
    }

    void store() const noexcept
    {
        for (int k = 0; k < numCuts; ++k)
            for (int j = 0; j < 4; ++j)
                bands.cuts[k].z[j] = z[k][j];
        for (int j = 0; j < 4; ++j)
            bands.lowpass.z[j] = lz[j];
    }

    // One step: the loop solved for t, every band run on it, the output of the inner bands.
    [[gnu::always_inline]] LanePair step (LanePair w0) noexcept
    {
        using namespace SectionMath;
        const LanePair weightedFree = sumOver<numCuts, LanePair> ([&] (int k) { return v[k] * freeResponse (c[k], z[k]); });
        const LanePair lowpassFree = firstOrderFreeResponse (lc, lz);
        const LanePair t = solveLoop (w0, weightedFree, lowpassFree, bands.loopFactor);

        const LanePair m = sumOver<numCuts, LanePair> ([&] (int k) {
            return w[k] * processSection (c[k], z[k][0], z[k][1], z[k][2], z[k][3], t);
        });
        processFirstOrderSection (lc, lz, m);

        LanePair q = -w0;
        for (int k = 0; k < bands.numBoosts; ++k)
        {
            const Filter& b = bands.boosts[k];
            q = q + bands.boostWeights[k] * processSection (b.c, b.z[0], b.z[1], b.z[2], b.z[3], t);
        }

        return -((w0 + q) + t);
    }

private:
    static constexpr int n = numCuts > 0 ? numCuts : 1;
    const Bands& bands;
    LanePair c[n][5] {}, z[n][4] {}, w[n] {}, v[n] {}, lc[5], lz[4];
};

#ifdef __AVX__
// Two filters' lanes side by side: the low cut in the lower half, the high cut in the upper.
using Quad = double __attribute__ ((vector_size (32)));
#ifdef __AVX512F__
using Octet = double __attribute__ ((vector_size (64)));
#endif

LanePair lowHalf (Quad q) noexcept { return __builtin_shufflevector (q, q, 0, 1); }
LanePair highHalf (Quad q) noexcept { return __builtin_shufflevector (q, q, 2, 3); }
Quad join (LanePair low, LanePair high) noexcept { return __builtin_shufflevector (low, high, 0, 1, 2, 3); }

// The low and high cut with the same number of sections side by side, and the inner bands, in one
// loop that keeps three chains of operations apart so that none waits for another within an
// iteration:
// - the cuts run as a wavefront: in iteration k, section s filters element k − s, which section
//   s − 1 filtered in iteration k − 1; element e holds sample e of the low cut's input and the
//   inner bands' output for step e − highLag, the high cut's input;
// - the inner bands run step k − innerLag, on the low cut's output for it, ready two iterations
//   before; their output goes into the cuts two iterations after.
// Every filter still takes its samples in order with its own arithmetic, so each gives what it
// gives alone. Where a run starts and ends, a section with no sample keeps its state.
template <int numCuts, int numSections>
class Chain
{
public:
    Chain (const Bands& b, LanePair* l, int n) noexcept
        : lowState (b.lowCut.z), highState (b.highCut.z), inner (b), lanes (l), steps (n)
    {
        for (int s = 0; s < numSections; ++s)
        {
            for (int i = 0; i < 5; ++i)
                c[s][i] = join (b.lowCut.c[5 * s + i], b.highCut.c[5 * s + i]);
            for (int j = 0; j < 4; ++j)
                z[s][j] = join (lowState[4 * s + j], highState[4 * s + j]);
        }
    }

    [[gnu::always_inline]] void run() noexcept
    {
        const int fullFrom = highLag + last, fullTo = steps;
        const int end = steps + highLag + last;
        int k = 0;
        for (; k < fullFrom && k < end; ++k)
            iteration<false> (k);
        if (k < fullTo)
        {
            runFull (k, fullTo);
            k = fullTo;
        }
        for (; k < end; ++k)
            iteration<false> (k);

        inner.store();
        for (int s = 0; s < numSections; ++s)
            for (int j = 0; j < 4; ++j)
            {
                lowState[4 * s + j] = lowHalf (z[s][j]);
                highState[4 * s + j] = highHalf (z[s][j]);
            }
    }

private:
    static constexpr int last = numSections - 1;
    static constexpr int innerLag = numSections + 1; // the low cut's output is two iterations old
    static constexpr int highLag = innerLag + 2;     // the inner bands' output is two iterations old

    bool isStep (int i) const noexcept { return i >= 0 && i < steps; }

    // Iteration k; every section has a sample in both halves when full.
    template <bool full>
    [[gnu::always_inline]] void iteration (int k) noexcept
    {
        Quad in[numSections];
        in[0] = join (isStep (k) ? lanes[k] : LanePair {}, olderInnerOut);
        for (int s = 1; s < numSections; ++s)
            in[s] = pending[s - 1];

        for (int s = 0; s < numSections; ++s)
        {
            if constexpr (full)
                pending[s] = SectionMath::processSection (c[s], z[s][0], z[s][1], z[s][2], z[s][3], in[s]);
            else
                pending[s] = runMasked (s, in[s], isStep (k - s), isStep (k - s - highLag));
        }

        finishIteration<full> (k, pending[last]);
    }

    // Iteration k's end: the cuts' outputs of the last section to the lanes, then the inner bands'
    // step on the low cut's output of two iterations before.
    template <bool full>
    [[gnu::always_inline]] void finishIteration (int k, Quad lastOut) noexcept
    {
        const int lowDone = k - last, highDone = lowDone - highLag;
        if (full || isStep (lowDone))
            lanes[lowDone] = lowHalf (lastOut);
        if (full || isStep (highDone))
            lanes[highDone] = highHalf (lastOut);

        const int step = k - innerLag;
        olderInnerOut = innerOut;
        if (full || isStep (step))
            innerOut = inner.step (lanes[step]);
    }

    // The iterations from k to end, all full.
    [[gnu::always_inline]] void runFull (int k, int end) noexcept
    {
#ifdef __AVX512F__
        if constexpr (numSections % 2 == 0)
            runFullInPairs (k, end);
        else
#endif
            runFullOneByOne (k, end);
    }

    [[gnu::always_inline]] void runFullOneByOne (int k, int end) noexcept
    {
        #pragma GCC unroll 4
        for (; k < end; ++k)
            iteration<true> (k);
    }

#ifdef __AVX512F__
    // With 512-bit vectors, sections 2p and 2p + 1 side by side in one vector: section 2p takes
    // what section 2p − 1 gave the iteration before, section 2p + 1 what section 2p gave.
    static constexpr int numPairs = numSections / 2;

    static Octet join8 (Quad low, Quad high) noexcept { return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7); }
    static Quad low4 (Octet o) noexcept { return __builtin_shufflevector (o, o, 0, 1, 2, 3); }
    static Quad high4 (Octet o) noexcept { return __builtin_shufflevector (o, o, 4, 5, 6, 7); }

    [[gnu::always_inline]] void runFullInPairs (int k, int end) noexcept
    {
        Octet c8[numPairs][5], z8[numPairs][4], out[numPairs];
        for (int p = 0; p < numPairs; ++p)
        {
            for (int i = 0; i < 5; ++i)
                c8[p][i] = join8 (c[2 * p][i], c[2 * p + 1][i]);
            for (int j = 0; j < 4; ++j)
                z8[p][j] = join8 (z[2 * p][j], z[2 * p + 1][j]);
            out[p] = join8 (pending[2 * p], pending[2 * p + 1]);
        }

        #pragma GCC unroll 4
        for (; k < end; ++k)
        {
            Octet in[numPairs];
            in[0] = join8 (join (lanes[k], olderInnerOut), low4 (out[0]));
            for (int p = 1; p < numPairs; ++p)
                in[p] = join8 (high4 (out[p - 1]), low4 (out[p]));
            for (int p = 0; p < numPairs; ++p)
                out[p] = SectionMath::processSection (c8[p], z8[p][0], z8[p][1], z8[p][2], z8[p][3], in[p]);

            finishIteration<true> (k, high4 (out[numPairs - 1]));
        }

        for (int p = 0; p < numPairs; ++p)
        {
            for (int j = 0; j < 4; ++j)
            {
                z[2 * p][j] = low4 (z8[p][j]);
                z[2 * p + 1][j] = high4 (z8[p][j]);
            }
            pending[2 * p] = low4 (out[p]);
            pending[2 * p + 1] = high4 (out[p]);
        }
    }
#endif

    // Section s on the halves that hold a sample; the other keeps its state.
    Quad runMasked (int s, Quad x, bool lowHolds, bool highHolds) noexcept
    {
        Quad kept[4];
        for (int j = 0; j < 4; ++j)
            kept[j] = z[s][j];

        const Quad y = SectionMath::processSection (c[s], z[s][0], z[s][1], z[s][2], z[s][3], x);
        for (int j = 0; j < 4; ++j)
            z[s][j] = join (lowHolds ? lowHalf (z[s][j]) : lowHalf (kept[j]), highHolds ? highHalf (z[s][j]) : highHalf (kept[j]));
        return y;
    }

    LanePair *const lowState, *const highState;
    InnerBands<numCuts> inner;
    LanePair* const lanes;
    const int steps;
    Quad c[numSections][5], z[numSections][4];
    Quad pending[numSections] {};
    LanePair innerOut {}, olderInnerOut {};
};

// The decimator's dot products with each one's four sums side by side in the widest vectors.
void wideDotProducts (const LanePair* a, const LanePair* b, int length, int stride, int count, LanePair* out) noexcept
{
#ifdef __AVX512F__
    VectorOps::dotProductsWith<Octet> (a, b, length, stride, count, out);
#else
    VectorOps::dotProductsWith<Quad> (a, b, length, stride, count, out);
#endif
}
#endif

template <int numCuts>
void runInnerBands (const Bands& bands, LanePair* lanes, int steps) noexcept
{
    InnerBands<numCuts> inner (bands);
    for (int i = 0; i < steps; ++i)
        lanes[i] = inner.step (lanes[i]);
    inner.store();
}

// The cuts beside the inner bands when they pair up, otherwise around them.
template <int numCuts>
void runChain (const Bands& bands, LanePair* lanes, int steps) noexcept
{
#ifdef __AVX__
    const Cut &low = bands.lowCut, &high = bands.highCut;
    const bool paired = low.filter != nullptr && high.filter != nullptr && low.numSections == high.numSections;
    switch (paired ? low.numSections : 0)
    {
        case 1: Chain<numCuts, 1> (bands, lanes, steps).run(); return;
        case 2: Chain<numCuts, 2> (bands, lanes, steps).run(); return;
        case 4: Chain<numCuts, 4> (bands, lanes, steps).run(); return;
        default: break;
    }
#endif
    if (bands.lowCut.filter != nullptr)
        bands.lowCut.filter->processRun (lanes, steps);
    runInnerBands<numCuts> (bands, lanes, steps);
    if (bands.highCut.filter != nullptr)
        bands.highCut.filter->processRun (lanes, steps);
}

// The loop for these bands, and runs it.
void runSteadyChain (const Bands& bands, LanePair* lanes, int steps) noexcept
{
    switch (bands.numCuts)
    {
        case 0: runChain<0> (bands, lanes, steps); break;
        case 1: runChain<1> (bands, lanes, steps); break;
        case 2: runChain<2> (bands, lanes, steps); break;
        case 3: runChain<3> (bands, lanes, steps); break;
        case 4: runChain<4> (bands, lanes, steps); break;
        default: runChain<5> (bands, lanes, steps); break;
    }
}
} // namespace
