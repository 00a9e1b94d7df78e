/*
 * Lists the 42 published parameters in index order, each with its id, display name and normalised
 * default, as a fixed record to compare the plug-in against.
 */
#pragma once

// The published parameter list, written out by hand: what a host and a saved song rely on.
struct ExpectedParameter
{
    // The key a host and a saved song use. The frequency ids run fxFreq0 to fxFreq5 and then
    // fxFreq7, with no fxFreq6.
    const char* id;
    const char* name;
    // Default on the 0..1 scale, compared within defaultTolerance.
    double defaultNormalised;
};

// Position in the array is the parameter index a host sees, so entries must keep this order.
inline const ExpectedParameter expectedParameters[42] {
    { "fxBypass", "Bypass", 0.0 },
    { "fxVolGain", "Output Gain", 0.5 },
    { "fxGain1", "Gain C1", 0.5 },
    { "fxGain2", "Gain C2", 0.5 },
    { "fxGain3", "Gain C3", 0.5 },
    { "fxGain4", "Gain C4", 0.5 },
    { "fxGain5", "Gain C5", 0.5 },
    { "fxGain6", "Gain C6", 0.5 },
    { "fxGain7", "Gain C7", 0.5 },
    { "fxFreq0", "Freq C1", 0.0 },
    { "fxFreq1", "Freq C2", 0.2257 },
    { "fxFreq2", "Freq C3", 0.3855 },
    { "fxFreq3", "Freq C4", 0.6771 },
    { "fxFreq4", "Freq C5", 0.8567 },
    { "fxFreq5", "Freq C6", 0.9341 },
    { "fxFreq7", "Freq C7", 0.9852 },
    { "fxBW1", "BW C1", 0.3077 },
    { "fxBW2", "BW C2", 0.3077 },
    { "fxBW3", "BW C3", 0.3077 },
    { "fxBW4", "BW C4", 0.3077 },
    { "fxBW5", "BW C5", 0.3077 },
    { "fxBW6", "BW C6", 0.3077 },
    { "fxBW7", "BW C7", 0.3077 },
    { "fxSlope1", "Slope C1", 1.0 / 3.0 },
    { "fxSlope2", "Slope C2", 1.0 / 3.0 },
    { "fxSlope3", "Slope C3", 1.0 / 3.0 },
    { "fxSlope4", "Slope C4", 1.0 / 3.0 },
    { "fxSlope5", "Slope C5", 1.0 / 3.0 },
    { "fxSlope6", "Slope C6", 1.0 / 3.0 },
    { "fxSlope7", "Slope C7", 1.0 / 3.0 },
    { "fxEna1", "ENA C1", 0.0 },
    { "fxEna2", "ENA C2", 0.0 },
    { "fxEna3", "ENA C3", 0.0 },
    { "fxEna4", "ENA C4", 0.0 },
    { "fxEna5", "ENA C5", 0.0 },
    { "fxEna6", "ENA C6", 0.0 },
    { "fxEna7", "ENA C7", 0.0 },
    { "fxSelectedBand", "Selected Band", 0.0 },
    { "fxMode", "Processing Mode", 0.0 },
    { "fxEnaAB", "AB", 0.0 },
    { "fxUpsampling", "Upsampling Factor", 1.0 },
    { "fxResol", "FFT Resolution", 1.0 },
};

// The published defaults are given to four places.
constexpr double defaultTolerance = 5e-5;
