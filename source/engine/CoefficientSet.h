#pragma once

#include "AlignedBlock.h"

// One design of a band or of the feedback lowpass: b0, b1, b2, a1, a2 of one section (the
// layout of BrevaneIIRFilter), and how many identical sections the band's filters get.
struct CoefficientSet
{
    static constexpr int numValues = 5;

    AlignedBlock block { numValues };
    double* const values = block.get();
    int sectionCount = 1;
};
