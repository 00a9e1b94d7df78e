// Any bytes at all may arrive as the host's state block.
#include "FuzzedPlugin.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& fuzzed = FuzzedPlugin::get();
    fuzzed.plugin.setStateInformation (data, (int) size);
    fuzzed.check();
    return 0;
}
