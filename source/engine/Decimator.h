#pragma once

#include "AlignedBlock.h"

// Upsampling by zero stuffing and the way back: delay lines of the last 65 oversampled steps of
// the processed (wet) and of the zero-stuffed input (dry) pairs, and the 65-tap lowpass that
// brings the wet pair back to the input rate. Each line holds its 65 samples twice, so the
// window of the latest 65 steps is always one contiguous run.
class Decimator
{
public:
    static constexpr int numTaps = 65;
    static constexpr int centreTap = 32; // the delay in oversampled steps
    static constexpr int lineLength = 2 * numTaps;

    // The table for an upsampling factor: 2 and 4 have their own, any other factor takes the ×8
    // table. 65 taps and one further 0, 16-byte aligned.
    static const double* tapsFor (int factor) noexcept;

    Decimator();

    void clear() noexcept;

    // Audio thread; never blocks or allocates. Writes one oversampled step of both pairs.
    void write (double wetL, double wetR, double dryL, double dryR) noexcept
    {
        const int i = lineIndex;
        put (wetLineL, i, wetL);
        put (wetLineR, i, wetR);
        put (dryLineL, i, dryL);
        put (dryLineR, i, dryR);
        lineIndex = i == numTaps - 1 ? 0 : i + 1;
    }

    // Audio thread; never blocks or allocates. The outputs of the 65 steps that end with the
    // last one written: the filtered wet pair and the dry pair 32 steps back.
    void read (const double* taps, double& wetL, double& wetR, double& dryL, double& dryR) const noexcept;

    int getLineIndex() const noexcept { return lineIndex; }

private:
    static void put (const AlignedBlock& line, int i, double value) noexcept
    {
        line[(size_t) i] = value;
        line[(size_t) (i + numTaps)] = value;
    }

    AlignedBlock wetLineL { lineLength }, wetLineR { lineLength };
    AlignedBlock dryLineL { lineLength }, dryLineR { lineLength };
    int lineIndex = 0;
};
