#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// A plug-in bundle laid out as on Linux, in a folder whose name a shell would expand and
// xdg-open would take for an option, were either given the chance.
struct FakeBundle
{
    explicit FakeBundle (const juce::String& folderName = "-a $HOME $(cd;touch marker) `cd;touch marker` \"c\" 'd'")
        : root (folder.getFile().getChildFile (folderName).getChildFile ("Brevane Corvelle.vst3"))
    {
        library.create();
    }

    ~FakeBundle() { folder.getFile().deleteRecursively(); }

    void addPage()
    {
        page.create();
        page.replaceWithText ("<html></html>");
    }

    juce::TemporaryFile folder { "about" };
    juce::File root;
    juce::File library = root.getChildFile ("Contents/x86_64-linux/Brevane Corvelle.so");
    juce::File resources = root.getChildFile ("Contents/Resources");
    juce::File page = resources.getChildFile ("Acknowledgements.html");
};

// An xdg-open first on PATH that appends a record of each start to a log: its process id, the
// number of its arguments, then each argument on a line of its own.
struct FakeXdgOpen
{
    struct Start
    {
        int pid = 0;
        juce::StringArray arguments;
    };

    juce::TemporaryFile folder { "bin" };
    juce::File log = folder.getFile().getChildFile ("opened.txt");
    juce::String savedPath { std::getenv ("PATH") };

    FakeXdgOpen()
    {
        const auto script = folder.getFile().getChildFile ("xdg-open");
        script.create();
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$$\" \"$#\" \"$@\" >> '" + log.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);
        setenv ("PATH", (folder.getFile().getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    }

    ~FakeXdgOpen()
    {
        setenv ("PATH", savedPath.toRawUTF8(), 1);
        folder.getFile().deleteRecursively();
    }

    // The complete records in the log.
    std::vector<Start> starts() const
    {
        juce::StringArray lines;
        log.readLines (lines);
        std::vector<Start> found;
        for (int i = 0; i + 1 < lines.size();)
        {
            const int count = lines[i + 1].getIntValue();
            if (i + 2 + count > lines.size())
                break;
            found.push_back ({ lines[i].getIntValue(), juce::StringArray (lines.begin() + i + 2, count) });
            i += 2 + count;
        }
        return found;
    }

    // The records once there are at least count of them, or when seconds have passed.
    std::vector<Start> waitForStarts (size_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        auto found = starts();
        for (; found.size() < count && std::chrono::steady_clock::now() < deadline; found = starts())
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        return found;
    }
};

// A process's state letter and parent from /proc; state 0 once it is gone.
struct ProcessStatus
{
    char state = 0;
    int parent = 0;

    explicit ProcessStatus (int pid)
    {
        // Files in /proc have no size, which JUCE's readers go by, so the standard library reads
        // it. The command name in parentheses may hold spaces; the fields follow its last ")".
        std::ifstream file ("/proc/" + std::to_string (pid) + "/stat");
        const std::string stat ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        std::istringstream fields (stat.substr (std::min (stat.size(), stat.rfind (')') + 1)));
        fields >> state >> parent;
    }
};

// Waits (seconds at most) until the process has ended: gone, or a zombie waiting to be collected.
inline bool waitUntilEnded (int pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    for (ProcessStatus status (pid); status.state != 0 && status.state != 'Z'; status = ProcessStatus (pid))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

// Children of this process that have ended and were never collected.
inline int zombieChildren()
{
    int zombies = 0;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const int pid = entry.getFileName().getIntValue();
        if (pid <= 0)
            continue;
        const ProcessStatus status (pid);
        if (status.state == 'Z' && status.parent == (int) getpid())
            ++zombies;
    }
    return zombies;
}
