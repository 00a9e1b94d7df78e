#include "BrevaneIIRFilter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t stateDoubles = 4 * sizeof (LanePair) / sizeof (double);
}

BrevaneIIRFilter::BrevaneIIRFilter (int n) : numSections (std::max (n, 0)) { allocate(); }

BrevaneIIRFilter::BrevaneIIRFilter (const BrevaneIIRFilter& other) : numSections (other.numSections)
{
    allocate();

    if (numSections > 0)
    {
        std::memcpy (coefficients->get(), other.coefficients->get(), (size_t) numSections * valuesPerSection * sizeof (double));
        std::memcpy (state->get(), other.state->get(), (size_t) numSections * stateDoubles * sizeof (double));
    }
}

BrevaneIIRFilter::~BrevaneIIRFilter() = default;

void BrevaneIIRFilter::allocate()
{
    coefficients.reset();
    state.reset();

    if (numSections > 0)
    {
        coefficients = std::make_unique<AlignedBlock> ((size_t) numSections * valuesPerSection);
        state = std::make_unique<AlignedBlock> ((size_t) numSections * stateDoubles);
    }
}

void BrevaneIIRFilter::setNumSections (int n)
{
    n = std::max (n, 1);

    if (n == numSections)
        return;

    numSections = n;
    allocate();
}

void BrevaneIIRFilter::loadAllSections (const double* values) noexcept
{
    for (int s = 0; s < numSections; ++s)
        std::memcpy (coefficients->get() + s * valuesPerSection, values, valuesPerSection * sizeof (double));
}

void BrevaneIIRFilter::clearState() noexcept
{
    if (state != nullptr)
        state->clear();
}
