#pragma once

#include "AlignedBlock.h"
#include "LanePair.h"

#include <memory>

// A cascade of second-order sections in direct form I, run on lanes A and B at once. Both lanes
// share the coefficients and keep their own state, so a lane gives bit for bit what a one-channel
// cascade with the same coefficients gives.
class BrevaneIIRFilter
{
public:
    static constexpr int valuesPerSection = 5; // b0, b1, b2, a1, a2

    // Coefficients and state are left undefined: the caller loads and clears them.
    explicit BrevaneIIRFilter (int numSections);

    // The copy continues exactly where this filter stands.
    BrevaneIIRFilter (const BrevaneIIRFilter& other);
    BrevaneIIRFilter& operator= (const BrevaneIIRFilter&) = delete;

    virtual ~BrevaneIIRFilter();

    // 0 is taken as 1. A new count leaves coefficients and state undefined until loaded and
    // cleared; the same count keeps both. May allocate.
    void setNumSections (int n);
    int getNumSections() const noexcept { return numSections; }

    // Writes one section's five values into every section; the state is left as it is.
    // Audio thread; never blocks or allocates.
    void loadAllSections (const double* values) noexcept;

    double* getCoefficients() const noexcept { return coefficients != nullptr ? coefficients->get() : nullptr; }
    void clearState() noexcept;

    // Audio thread; never blocks or allocates. Returns 0 on both lanes when there is no section.
    LanePair processSample (LanePair x) noexcept
    {
        LanePair y {};
        const double* c = getCoefficients();
        auto* z = reinterpret_cast<LanePair*> (state != nullptr ? state->get() : nullptr);

        for (int s = 0; s < numSections; ++s, c += valuesPerSection, z += 4)
        {
            // z: x1, x2, y1, y2. The order of operations is part of the filter's definition.
            y = ((c[0] * x + c[1] * z[0]) + c[2] * z[1]) - c[3] * z[2] - c[4] * z[3];
            z[1] = z[0];
            z[0] = x;
            z[3] = z[2];
            z[2] = y;
            x = y;
        }

        return y;
    }

private:
    void allocate();

    std::unique_ptr<AlignedBlock> coefficients; // numSections × 5 doubles
    int numSections = 0;
    std::unique_ptr<AlignedBlock> state; // numSections × 4 lane pairs
};
