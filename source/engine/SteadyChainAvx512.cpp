// The steady band chain for processors with AVX-512: 256-bit vectors still, with the 32 registers
// that keep the chain's states out of memory; no fused multiply-adds, so its values are those of
// the SSE2 build.
#include "SteadyChainKernel.h"

SteadyChain::Run SteadyChain::avx512() noexcept { return &runSteadyChain; }
