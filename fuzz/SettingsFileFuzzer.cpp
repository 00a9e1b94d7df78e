// Any file at all may be chosen in the settings menu's Load dialog.
#include "FuzzedPlugin.h"
#include "StateXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& fuzzed = FuzzedPlugin::get();
    const auto file = fuzzed.home.root().getChildFile ("fuzzed.vrn");
    file.replaceWithData (data, size); // no bytes: no file
    StateXml::loadSettingsFile (fuzzed.plugin, file);
    fuzzed.check();
    return 0;
}
