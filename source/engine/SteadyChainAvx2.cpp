// The steady band chain for processors with AVX2: the same source built for 256-bit vectors and,
// like the rest, without fused multiply-adds, so its values are those of the SSE2 build.
#include "SteadyChainKernel.h"

SteadyChain::Build SteadyChain::avx2() noexcept { return { &runSteadyChain, &wideDotProducts }; }
