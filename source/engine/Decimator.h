#pragma once

#include "AlignedBlock.h"
#include "LanePair.h"
#include "VectorOps.h"

// Upsampling by zero stuffing and the way back: delay lines of the last 65 oversampled steps of
// the processed (wet) and of the zero-stuffed input (dry) pairs, and the 65-tap lowpass that
// brings the wet pair back to the input rate. Each line holds its 65 steps twice, so the window
// of the latest 65 steps is always one contiguous run; left and right sit side by side.
class Decimator
{
public:
    static constexpr int numTaps = 65;
    static constexpr int centreTap = 32; // the delay in oversampled steps
    static constexpr int lineLength = 2 * numTaps;

    // The table for an upsampling factor: 2 and 4 have their own, any other factor takes the ×8
    // table. 65 taps and one further 0, 16-byte aligned.
    static const double* tapsFor (int factor) noexcept;

    // The same table with each tap once per lane, for filtering both channels at once.
    static const LanePair* tapPairsFor (int factor) noexcept;

    Decimator();

    void clear() noexcept;

    // Audio thread; never blocks or allocates. Writes one oversampled step of both pairs.
    void write (LanePair wet, LanePair dry) noexcept
    {
        const int i = lineIndex;
        wetLine[i] = wetLine[i + numTaps] = wet;
        dryLine[i] = dryLine[i + numTaps] = dry;
        lineIndex = i == numTaps - 1 ? 0 : i + 1;
    }

    // Audio thread; never blocks or allocates. The outputs of the 65 steps that end with the
    // last one written: the filtered wet pair and the dry pair 32 steps back.
    void read (const LanePair* tapPairs, LanePair& wet, LanePair& dry) const noexcept;

    // Audio thread; never blocks or allocates. A run of count input samples, factor steps each, at
    // most maxRunSteps in all: writes the wet pairs and the input zero-stuffed as the dry pairs,
    // and gives each input sample's outputs at its first step, bit for bit what write and read
    // step by step give.
    // dotProducts is VectorOps::dotProducts or a build of it for wider vectors.
    void processRun (VectorOps::DotProducts dotProducts, const LanePair* tapPairs, int factor, const LanePair* wet,
                     const LanePair* input, int count, LanePair* wetOut, LanePair* dryOut) noexcept;

    static constexpr int maxRunSteps = 512;

    int getLineIndex() const noexcept { return lineIndex; }

private:
    AlignedBlock wetBlock { 2 * lineLength }, dryBlock { 2 * lineLength };
    LanePair* const wetLine = reinterpret_cast<LanePair*> (wetBlock.get());
    LanePair* const dryLine = reinterpret_cast<LanePair*> (dryBlock.get());
    int lineIndex = 0;

    // A run's steps after the 64 before it, oldest first, so that every output's window is one
    // contiguous stretch.
    static constexpr int historyLength = numTaps - 1 + maxRunSteps;
    AlignedBlock wetHistoryBlock { 2 * historyLength }, dryHistoryBlock { 2 * historyLength };
    LanePair* const wetHistory = reinterpret_cast<LanePair*> (wetHistoryBlock.get());
    LanePair* const dryHistory = reinterpret_cast<LanePair*> (dryHistoryBlock.get());
};
