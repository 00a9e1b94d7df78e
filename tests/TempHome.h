#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for as long as it lives, so no
// test ever touches the real preferences.
class TempHome
{
public:
    TempHome()
        : savedHome (std::getenv ("HOME")), savedConfig (std::getenv ("XDG_CONFIG_HOME")),
          home (juce::File::createTempFile ("home"))
    {
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", config().getFullPathName().toRawUTF8(), 1);
    }

    ~TempHome()
    {
        restore ("HOME", savedHome);
        restore ("XDG_CONFIG_HOME", savedConfig);
        home.deleteRecursively();
    }

    const juce::File& root() const { return home; }
    juce::File config() const { return home.getChildFile (".config"); }

private:
    static void restore (const char* name, const juce::String& value)
    {
        if (value.isEmpty())
            unsetenv (name);
        else
            setenv (name, value.toRawUTF8(), 1);
    }

    juce::String savedHome, savedConfig;
    juce::File home;
};
