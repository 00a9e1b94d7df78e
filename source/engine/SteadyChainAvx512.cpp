// The steady band chain for processors with AVX-512: the cuts' sections two to a 512-bit vector,
// and 32 registers that keep the chain's states out of memory; no fused multiply-adds, so its
// values are those of the SSE2 build.
#include "SteadyChainKernel.h"

SteadyChain::Build SteadyChain::avx512() noexcept { return { &runSteadyChain, &wideDotProducts }; }
