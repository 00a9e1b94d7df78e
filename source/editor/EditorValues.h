#pragma once

#include "Parameters.h"

#include <array>
#include <cstdint>

// The editor's copy of every parameter value in display units. Written only by the editor's
// timer (and once by its constructor), read by the controls and the Graph; message thread only.
struct EditorValues
{
    bool bypassOn = false;
    int32_t modeIndex = 0; // 0 LR, 1 L, 2 R, 3 M, 4 S
    std::array<double, Parameters::numBands> bandGain {}; // gain control value -18..18
    std::array<double, Parameters::numBands> bandFreq {}; // Hz
    std::array<double, Parameters::numBands> bandBW {};   // octaves
    std::array<int32_t, Parameters::numBands> bandSlope {}; // 0..3: 6, 12, 24, 48 dB per octave
    std::array<bool, Parameters::numBands> bandEnabled {};
    float outputGain = 0.0f; // dB
    bool abState = false;
    float displayZoom = 0.0f;
    int32_t upsamplingIndex = 0;
    int32_t selectedBand = 0;

    // Stores one parameter's plain value (its own units) into its field. The indices are kept in
    // range, since the controls and the Graph use them to pick a band or a text. An index of no
    // parameter changes nothing.
    void store (int index, float plain) noexcept
    {
        using namespace Parameters;

        if (index >= firstGain && index < firstGain + numBands)
            bandGain[(size_t) (index - firstGain)] = plain;
        else if (index >= firstFreq && index < firstFreq + numBands)
            bandFreq[(size_t) (index - firstFreq)] = plain;
        else if (index >= firstBW && index < firstBW + numBands)
            bandBW[(size_t) (index - firstBW)] = plain;
        else if (index >= firstSlope && index < firstSlope + numBands)
            bandSlope[(size_t) (index - firstSlope)] = truncated (plain, maxSlope);
        else if (index >= firstEna && index < firstEna + numBands)
            bandEnabled[(size_t) (index - firstEna)] = (int) plain != 0;
        else if (index == bypass)
            bypassOn = plain != 0.0f;
        else if (index == volGain)
            outputGain = plain;
        else if (index == Parameters::selectedBand) // the field hides the index's name
            selectedBand = truncated (plain, numBands - 1);
        else if (index == mode)
            modeIndex = truncated (plain, numModes - 1);
        else if (index == enaAB)
            abState = plain != 0.0f;
        else if (index == upsampling)
            upsamplingIndex = truncated (plain, automaticUpsampling);
        else if (index == resol)
            displayZoom = plain;
    }

private:
    static int32_t truncated (float plain, int maximum) noexcept
    {
        const auto whole = (int32_t) plain;
        return whole < 0 ? 0 : (whole > maximum ? maximum : whole);
    }
};
