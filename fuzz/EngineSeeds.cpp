// Writes the scripts the engine fuzz target starts from into the folder given: settings that once
// made the engine emit NaN, infinities or bursts.
#include "EngineScript.h"
#include "TempHome.h"

#include <iostream>

namespace
{
using EngineScript::hostBypass;
using EngineScript::Writer;
namespace P = Parameters;
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: corvelle_engine_seeds FOLDER\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    JucePlugin plugin;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    bool written = folder.createDirectory().wasOk();

    auto write = [&] (const char* name, const Writer& script)
    {
        written = written && folder.getChildFile (name).replaceWithData (script.data().data(), script.data().size());
    };
    auto script = [&] { return Writer (plugin); };

    // Bands above half the running rate.
    for (double rate : { 32000.0, 20000.0 })
        write (rate == 32000.0 ? "high-cut-at-32k-x1" : "high-cut-at-20k-x1",
               script().set (P::upsampling, 0).prepare (rate).set (P::ena (6), 1).blocks (8));
    write ("high-cut-20k-at-16k-x2",
           script().set (P::upsampling, 1).prepare (16000).set (P::freq (6), 20000).set (P::ena (6), 1).blocks (8));
    {
        auto bells = script().set (P::upsampling, 0).prepare (8000);
        for (int band = 2; band <= 4; ++band)
            bells.set (P::gain (band), 18).set (P::freq (band), 20000).set (P::bw (band), 4).set (P::ena (band), 1);
        write ("bells-20k-at-8k-x1", bells.blocks (8));
    }

    // A band moved while it does not run, then running again.
    write ("low-cut-moved-while-off",
           script().prepare (48000).set (P::slope (0), 3).set (P::freq (0), 2000).set (P::ena (0), 1).blocks (8)
               .set (P::ena (0), 0).blocks (2).set (P::freq (0), 16).blocks (4).set (P::ena (0), 1).blocks (16));
    write ("bell-moved-while-off",
           script().prepare (48000).set (P::gain (2), 18).set (P::freq (2), 1200).set (P::ena (2), 1).blocks (8)
               .set (P::ena (2), 0).blocks (2).set (P::freq (2), 30).blocks (4).set (P::ena (2), 1).blocks (16));
    write ("low-cut-moved-while-host-bypasses",
           script().prepare (48000).set (P::slope (0), 3).set (P::freq (0), 2000).set (P::ena (0), 1).blocks (8)
               .set (hostBypass, 1).blocks (2).set (P::freq (0), 16).blocks (4).set (hostBypass, 0).blocks (16));

    // Everything on, the sets switched back and forth at an odd rate.
    {
        auto all = script().prepare (7, 64);
        for (int band = 0; band < P::numBands; ++band)
            all.set (P::gain (band), 18).set (P::ena (band), 1);
        all.blocks (4, 64).set (P::enaAB, 0).blocks (2, 64).set (P::enaAB, 1).blocks (2, 64);
        write ("every-band-at-7-hz", all);
    }

    return written ? 0 : 1;
}
