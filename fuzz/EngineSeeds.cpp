// Writes the scripts the engine fuzz target starts from into the folder given: settings that once
// made the engine emit NaN, infinities or bursts, and values a host should never send.
#include "EngineScript.h"
#include "TempHome.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <string>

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

    // A band moved while it does not run (switched off, or the host bypassing), then running
    // again: back and forth a few times, each time from where the band stood.
    const auto movedWhileIdle = [&] (const char* name, int band, float from, float to, bool byHost) {
        auto moves = script().prepare (48000).set (P::gain (band), 18).set (P::slope (band), 3).set (P::freq (band), from);
        moves.set (P::ena (band), 1).blocks (8);
        const int idle = byHost ? hostBypass : P::ena (band);
        for (int round = 0; round < 6; ++round)
        {
            moves.set (idle, byHost ? 1.0f : 0.0f).blocks (2).set (P::freq (band), round % 2 == 0 ? to : from).blocks (4);
            moves.set (idle, byHost ? 0.0f : 1.0f).blocks (5 + round, 500 + 7 * round);
        }
        write (name, moves);
    };
    movedWhileIdle ("low-cut-moved-while-off", 0, 2000, 16, false);
    movedWhileIdle ("bell-moved-while-off", 2, 1200, 30, false);
    movedWhileIdle ("low-cut-moved-while-host-bypasses", 0, 2000, 16, true);

    // Everything on, the sets switched back and forth at an odd rate.
    {
        auto all = script().prepare (7, 64);
        for (int band = 0; band < P::numBands; ++band)
            all.set (P::gain (band), 18).set (P::ena (band), 1);
        all.blocks (4, 64).set (P::enaAB, 0).blocks (2, 64).set (P::enaAB, 1).blocks (2, 64);
        write ("every-band-at-7-hz", all);
    }

    // Below 50 Hz a smoothing ramp of 20 ms has no steps, and the output gain moved at 1 Hz once
    // went unheard.
    write ("output-gain-moved-at-1-hz",
           script().set (P::gain (5), 18).set (P::ena (5), 1).set (P::volGain, 18).prepare (1, 256).set (P::volGain, -18)
               .blocks (2, 256, EngineScript::Signal::alternating));

    // What a host should never send, while noise runs through the low cut, a +10.8 dB bell and
    // the high cut at 48 kHz: a NaN once made the output inf or NaN, or dropped a slope or a
    // switch to its lowest value.
    const auto running = [&] {
        return script().prepare (48000).set (P::ena (0), 1).set (P::gain (3), 10.8f).set (P::ena (3), 1).set (P::ena (6), 1).blocks (4);
    };
    for (int target : { P::freq (3), P::gain (3), P::bw (3), P::freq (6), P::volGain, P::slope (6), P::ena (6) })
        write (("host-nan-" + std::to_string (target)).c_str(), running().hostSet (target, NAN).blocks (8));

    const float inf = std::numeric_limits<float>::infinity();
    write ("host-values-out-of-range",
           running().hostSet (P::ena (6), inf).blocks (2).hostSet (P::gain (3), 1.5f).hostSet (P::volGain, -inf).blocks (2)
               .hostSet (hostBypass, NAN).hostSet (P::slope (6), -0.5f).hostSet (P::freq (3), 1e30f).blocks (4));

    return written ? 0 : 1;
}
