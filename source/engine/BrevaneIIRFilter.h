#pragma once

#include "AlignedBlock.h"
#include "LanePair.h"
#include "SectionMath.h"


// A cascade of second-order sections in direct form I, run on lanes A and B at once. Both lanes
// share the coefficients and keep their own state, so a lane gives bit for bit what a one-channel
// cascade with the same coefficients gives. Each coefficient is kept once per lane, ready for the
// vector unit.
class BrevaneIIRFilter
{
public:
    static constexpr int valuesPerSection = 5; // b0, b1, b2, a1, a2

    // The longest cascade. Storage for it is made with the filter, so that no later call
    // allocates.
    static constexpr int maxSections = 4;

    // numSections is limited to 0 … maxSections. Coefficients and state are left undefined: the
    // caller loads and clears them.
    explicit BrevaneIIRFilter (int numSections);

    // The copy continues exactly where this filter stands.
    BrevaneIIRFilter (const BrevaneIIRFilter& other);
    BrevaneIIRFilter& operator= (const BrevaneIIRFilter&) = delete;

    virtual ~BrevaneIIRFilter();

    // Takes other's sections, coefficients and state: this filter continues exactly where other
    // stands. Audio thread; never blocks or allocates.
    void copyFrom (const BrevaneIIRFilter& other) noexcept;

    // Limited to 1 … maxSections. A new count leaves coefficients and state undefined until
    // loaded and cleared; the same count keeps both. Never allocates.
    void setNumSections (int n) noexcept;
    int getNumSections() const noexcept { return numSections; }

    // Writes one section's five values into every section; the state is left as it is.
    // Audio thread; never blocks or allocates.
    void loadAllSections (const double* values) noexcept;

    double getCoefficient (int section, int index) const noexcept
    {
        return coefficients[section * valuesPerSection + index][0];
    }

    void clearState() noexcept;

    // Audio thread; never blocks or allocates. False once a NaN or an infinity has reached the
    // state, which the recursion never lets go of again.
    bool hasFiniteState() const noexcept;

    // One section: coefficients b0, b1, b2, a1, a2 and state x1, x2, y1, y2.
    static LanePair processSection (const LanePair* c, LanePair& x1, LanePair& x2, LanePair& y1, LanePair& y2, LanePair x) noexcept
    {
        return SectionMath::processSection (c, x1, x2, y1, y2, x);
    }

    // Audio thread; never blocks or allocates. Returns 0 on both lanes when there is no section.
    LanePair processSample (LanePair x) noexcept
    {
        LanePair y {};
        const LanePair* c = coefficients;
        LanePair* z = state;

        for (int s = 0; s < numSections; ++s, c += valuesPerSection, z += 4)
            x = y = processSection (c, z[0], z[1], z[2], z[3], x);

        return y;
    }

    // Audio thread; never blocks or allocates. Filters count samples in place, each exactly as
    // processSample would; the state stays in registers for the whole run.
    void processRun (LanePair* samples, int count) noexcept;

    // The first section's coefficients and state, for callers that run a one-section filter
    // alongside others.
    const LanePair* firstCoefficients() const noexcept { return coefficients; }
    LanePair* firstState() noexcept { return state; }

private:
    template <int sections>
    void processRunWith (LanePair* samples, int count) noexcept;

    AlignedBlock coefficientBlock, stateBlock;
    LanePair* const coefficients; // numSections × 5 in use
    LanePair* const state;        // numSections × 4 in use: x1, x2, y1, y2
    int numSections = 0;
};
