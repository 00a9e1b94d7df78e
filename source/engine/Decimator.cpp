/*
 * Reduces a two-lane wet signal by 2, 4 or 8 with a 65-tap symmetric lowpass, and carries a dry
 * signal along with the delay that lines it up with the filtered one. The tap tables are mirrored
 * from half tables at compile time and then broadcast to both lanes at static initialisation.
 * processRun joins each line's older entries with the new run, filters through the dotProducts
 * routine it is given, and writes the run's tail back so the next run continues from it.
 */
#include "Decimator.h"

#include "VectorOps.h"

#include <algorithm>
#include <array>

namespace
{
using Half = std::array<double, Decimator::centreTap + 1>; // taps 0 … 32
using Table = std::array<double, Decimator::numTaps + 1>;  // 65 taps and a trailing 0

// Lowpass at the input's Nyquist frequency for each factor. Every tap whose distance from the
// centre is a non-zero multiple of the factor is 0, so the input samples themselves pass
// unchanged, only delayed.
constexpr Half halfX2 { 0, -0.00447114140844, 0, 0.002940124097676, 0, -0.003911257181805, 0, 0.005034111518076,
                        0, -0.006334910453684, 0, 0.008125328579931, 0, -0.009982755278761, 0, 0.01269008998764,
                        0, -0.01539805019446, 0, 0.01953198879721, 0, -0.0245648866299, 0, 0.03174695959904,
                        0, -0.04261733505029, 0, 0.06153721527393, 0, -0.1047833473218, 0, 0.3179621179535,
                        0.5 };

constexpr Half halfX4 { 0, -0.004472041387851, -0.003635272454037, -0.002670301004755, 0, 0.003190582545604,
                        0.005007095767643, 0.003938379444108, 0, -0.004878372856833, -0.007671680405138,
                        -0.006027432789655, 0, 0.007424306043439, 0.01164619991415, 0.009135356697976,
                        0, -0.01126597705507, -0.01772979524336, -0.01398211829353, 0, 0.01757354063316,
                        0.02807791601582, 0.0225978605711, 0, -0.03024903477681, -0.05072635412101,
                        -0.04363611435702, 0, 0.07419349958246, 0.1583672537903, 0.2248021109138,
                        0.25 };

constexpr Half halfX8 { 0, -0.003680084689299, -0.003295549444386, -0.00419537085372, -0.004730381774794,
                        -0.00468496128388, -0.003898380868265, -0.002310749738145, 0, 0.002797998177503,
                        0.005700089600404, 0.008217687667988, 0.009818820743249, 0.01001440122848,
                        0.008464692784171, 0.00506503018215, 0, -0.006200986327179, -0.01271980740936,
                        -0.0184921254397, -0.0223482790549, -0.02315536058161, -0.01999130730604,
                        -0.01229741111943, 0, 0.01642354759425, 0.03595371120524, 0.05710912704728,
                        0.07809273519824, 0.09699390467079, 0.1120116543772, 0.1216680470651,
                        0.125 };

// Each half tap t goes to t and to numTaps − 1 − t, so half[1] lands at 1 and 63; t = 32 writes
// the centre twice, and the trailing slot keeps its 0.
constexpr Table mirror (const Half& half)
{
    Table table {};
    for (int t = 0; t <= Decimator::centreTap; ++t)
    {
        table[(size_t) t] = half[(size_t) t];
        table[(size_t) (Decimator::numTaps - 1 - t)] = half[(size_t) t];
    }
    return table;
}

alignas (16) constexpr Table tapsX2 = mirror (halfX2);
alignas (16) constexpr Table tapsX4 = mirror (halfX4);
alignas (16) constexpr Table tapsX8 = mirror (halfX8);

// Each tap once per lane, for filtering both channels at once.
using PairTable = std::array<LanePair, Decimator::numTaps>;

// A PairTable holds numTaps entries, so the table's trailing 0 is dropped.
PairTable pairsOf (const Table& table)
{
    PairTable pairs {};
    for (size_t t = 0; t < pairs.size(); ++t)
        pairs[t] = LanePair { table[t], table[t] };
    return pairs;
}

alignas (16) const PairTable pairsX2 = pairsOf (tapsX2);
alignas (16) const PairTable pairsX4 = pairsOf (tapsX4);
alignas (16) const PairTable pairsX8 = pairsOf (tapsX8);
} // namespace

const double* Decimator::tapsFor (int factor) noexcept
{
    // Any factor other than 2 or 4 gets the factor-8 table, and tapPairsFor picks the same way.
    switch (factor)
    {
        case 2: return tapsX2.data();
        case 4: return tapsX4.data();
        default: return tapsX8.data();
    }
}

const LanePair* Decimator::tapPairsFor (int factor) noexcept
{
    switch (factor)
    {
        case 2: return pairsX2.data();
        case 4: return pairsX4.data();
        default: return pairsX8.data();
    }
}

Decimator::Decimator() { clear(); }

void Decimator::clear() noexcept
{
    wetBlock.clear();
    dryBlock.clear();
    lineIndex = 0;
}

void Decimator::read (const LanePair* tapPairs, LanePair& wet, LanePair& dry) const noexcept
{
    // The dry sample sits centreTap entries into the window the wet dot product reads, level with
    // the filter's centre tap.
    wet = VectorOps::dotProduct (tapPairs, wetLine + lineIndex, numTaps);
    dry = dryLine[lineIndex + centreTap];
}

void Decimator::processRun (VectorOps::DotProducts dotProducts, const LanePair* tapPairs, int factor, const LanePair* wet,
                            const LanePair* input, int count, LanePair* wetOut, LanePair* dryOut) noexcept
{
    // wet holds factor samples per output and input holds one, so factor 4 with count 16 gives 64
    // steps.
    const int steps = count * factor;
    constexpr int before = numTaps - 1;

    // The histories start with the lines' last numTaps − 1 entries, so the first outputs' taps
    // reach back into the previous run.
    std::copy_n (wetLine + lineIndex + 1, before, wetHistory);
    std::copy_n (dryLine + lineIndex + 1, before, dryHistory);
    std::copy_n (wet, steps, wetHistory + before);
    // The dry input goes in once every factor steps with zeros between, on the same grid as wet.
    std::fill_n (dryHistory + before, steps, LanePair {});
    for (int n = 0; n < count; ++n)
        dryHistory[before + n * factor] = input[n];

    dotProducts (tapPairs, wetHistory, numTaps, factor, count, wetOut);
    // dryOut[n] reads before − centreTap = 32 steps behind where input[n] went. With factor 2,
    // input[0] sits at 64 and comes out as dryOut[16].
    for (int n = 0; n < count; ++n)
        dryOut[n] = dryHistory[n * factor + centreTap];

    // The lines go on from the run's last steps.
    const int kept = std::min (steps, numTaps);
    // A line keeps only numTaps entries, so lineIndex skips the steps − kept older steps before
    // the rest are written. With factor 8 and count 20, steps is 160, kept is 65 and lineIndex
    // advances 95, modulo 65.
    lineIndex = (lineIndex + steps - kept) % numTaps;
    for (int step = steps - kept; step < steps; ++step)
        write (wetHistory[before + step], dryHistory[before + step]);
}
