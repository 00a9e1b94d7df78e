#include "DocumentOpener.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>

namespace
{
// A letter, then letters, digits, "+", "-" or ".", then the colon.
bool beginsWithScheme (const juce::String& text)
{
    const juce::String letters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const auto colon = text.indexOfChar (':');
    return colon > 0 && letters.containsChar (text[0])
        && text.substring (0, colon).containsOnly (letters + "0123456789+-.");
}

// Starts xdg-open, found on PATH, with the one argument, its output going nowhere. A child of
// ours starts the viewer and exits at once; it is waited for here, so the viewer is adopted by
// init, which collects it when it ends. The children of a threaded host may make async-signal-safe
// calls only, so everything they need is made before forking, and the child forks with _Fork,
// which skips the fork handlers.
bool startViewer (const juce::String& argument)
{
    const std::string target = argument.toStdString();
    char program[] = "xdg-open";
    char* const arguments[] = { program, const_cast<char*> (target.c_str()), nullptr };
    const int nowhere = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);

    const pid_t starter = fork();
    if (starter == 0)
    {
        const pid_t viewer = _Fork();
        if (viewer == 0)
        {
            if (nowhere >= 0)
            {
                dup2 (nowhere, STDOUT_FILENO);
                dup2 (nowhere, STDERR_FILENO);
            }
            execvp (program, arguments);
            _exit (127);
        }
        _exit (viewer > 0 ? 0 : 1);
    }

    if (nowhere >= 0)
        ::close (nowhere);
    if (starter < 0)
        return false;

    int status = 0;
    pid_t waited;
    do
        waited = waitpid (starter, &status, 0);
    while (waited < 0 && errno == EINTR);

    return waited == starter && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace

// A full path begins with "/" and a link with its scheme, so xdg-open never takes either for an
// option, whatever the name that follows.
bool DocumentOpener::open (const juce::File& document)
{
    const auto path = document.getFullPathName();
    return path.startsWithChar ('/') && startViewer (path);
}

bool DocumentOpener::open (const juce::URL& link)
{
    const auto text = link.toString (true);
    return beginsWithScheme (text) && startViewer (text);
}

#else

bool DocumentOpener::open (const juce::File& document)
{
    return juce::URL (document).launchInDefaultBrowser();
}

// As juce::HyperlinkButton opens its link.
bool DocumentOpener::open (const juce::URL& link)
{
    return link.isWellFormed() && link.launchInDefaultBrowser();
}

#endif
