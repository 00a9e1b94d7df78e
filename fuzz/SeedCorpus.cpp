// Writes a few valid states, as the plug-in writes them, into the folder given: the seeds the
// fuzz targets start from.
#include "StateFixtures.h"
#include "StateXml.h"
#include "TempHome.h"

#include <iostream>

// Takes exactly one argument, the output folder; any other count prints the usage line and exits
// with 2.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: corvelle_seed_corpus FOLDER\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    TempHome home;
    // A relative FOLDER is resolved against the working directory, while an absolute one is taken
    // as given.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    bool written = folder.createDirectory().wasOk();

    auto write = [&] (const char* name, const juce::MemoryBlock& block)
    {
        // Once any step fails, `written` stays false and the short-circuit skips every later
        // write, so the exit code reports the first failure.
        written = written && folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
    };

    {
        // The plug-in lives only inside this block, so it is destroyed before the hand-built state
        // below is written.
        JucePlugin plugin;
        write ("defaults", stateOf (plugin));

        changeEverything (plugin, 1);
        write ("changed", stateOf (plugin));

        changeEverything (plugin, 2);
        plugin.abBufferA->set (5, 1.5f);
        write ("changed-set-out-of-range", stateOf (plugin));
    }

    // A state with only the root tag and a single fxMode attribute, built directly and not through
    // a plug-in.
    juce::XmlElement modeOnly (StateXml::stateTagName());
    modeOnly.setAttribute ("fxMode", 3);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (modeOnly, block);
    write ("mode-only", block);

    // Exit code 0 when the folder and all four files were written, 1 otherwise.
    return written ? 0 : 1;
}
