// The steady band chain for every x86-64 processor (and, in plain vectors, any other target).
#include "SteadyChainKernel.h"

SteadyChain::Build SteadyChain::sse2() noexcept { return { &runSteadyChain, &VectorOps::dotProducts }; }
