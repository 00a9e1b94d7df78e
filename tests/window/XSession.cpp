/*
 * Drives the test's X display from outside the process and reads it back. Each input helper builds
 * an xdotool argument list (a mousemove to the point, then the action) and runs it as a child
 * process that must exit cleanly. Captures use a second Xlib connection, opened on first use and
 * kept. Waiting pumps JUCE's message loop between checks, and settle flushes JUCE's queue on both
 * sides of an XSync round trip; drag settles before every step.
 */
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace juce
{
// JUCE's own step of its message loop (juce_events): false when nothing was pending.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace XSession
{
namespace
{
// Throws if xdotool cannot start, runs past defaultDeadlineMs or exits non-zero (with its output
// in the message), so a lost input step stops the test instead of passing unnoticed.
void run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, 0))
        throw std::runtime_error (("cannot start " + command[0]).toStdString());
    if (! process.waitForProcessToFinish (defaultDeadlineMs))
        throw std::runtime_error ((command[0] + " did not finish").toStdString());
    if (process.getExitCode() != 0)
        throw std::runtime_error ((command.joinIntoString (" ") + " failed: " + process.readAllProcessOutput()).toStdString());
}

void xdotool (juce::StringArray arguments)
{
    arguments.insert (0, "xdotool");
    run (arguments);
}

// The pointer to p, then whatever follows.
juce::StringArray at (juce::Point<int> p, const juce::StringArray& then = {})
{
    juce::StringArray arguments { "mousemove", juce::String (p.x), juce::String (p.y) };
    arguments.addArray (then);
    return arguments;
}

// A connection of our own, apart from JUCE's, for reading the screen.
Display& display()
{
    // A function-local static, so it is opened once and then reused; if opening throws, the next
    // call tries again.
    static Display* connection = [] {
        auto* d = XOpenDisplay (nullptr);
        if (d == nullptr)
            throw std::runtime_error ("cannot open the X display");
        return d;
    }();
    return *connection;
}

juce::Rectangle<int> screenArea()
{
    auto& d = display();
    // The default screen's full size, with its origin at (0, 0); capture clips every area to this.
    return { 0, 0, DisplayWidth (&d, DefaultScreen (&d)), DisplayHeight (&d, DefaultScreen (&d)) };
}
} // namespace

bool waitUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + deadlineMs;
    // The condition is checked before the deadline, so one that already holds returns true even
    // with a deadline of 0.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        // Handles the host's messages for up to 2 ms, then checks again.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    return true;
}

void settle()
{
    const auto deliverPending = [] {
        // Ends once JUCE reports nothing pending.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    };
    // JUCE's requests went out when it last looked for events; a round trip on our connection
    // lets the server answer them before JUCE looks again.
    deliverPending();
    // False keeps queued events, so the second pass still delivers them to JUCE.
    XSync (&display(), False);
    deliverPending();
}

void moveTo (juce::Point<int> position)
{
    xdotool (at (position));
}

void click (juce::Point<int> position, int button)
{
    xdotool (at (position, { "click", juce::String (button) }));
}

// Step by step, as a hand moves: each step is handled before the next goes out, so a resize the
// plug-in asks of the host on one step is answered before the next asks again.
void drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    xdotool (at (from, { "mousedown", "1" }));
    for (int i = 1; i <= steps; ++i)
    {
        settle();
        // Integer steps, e.g. from (0, 0) to (100, 0) in 8 steps: 12, 25, 37 and so on, and step 8
        // lands exactly on to.
        xdotool (at (from + (to - from) * i / steps));
    }
    settle();
    // No mousemove here: the button is released where the last step left the pointer.
    xdotool ({ "mouseup", "1" });
}

void wheel (juce::Point<int> position, bool up)
{
    xdotool (at (position, { "click", up ? "4" : "5" }));
}

void keys (const juce::StringArray& names)
{
    // 60 ms between key presses.
    juce::StringArray arguments { "key", "--delay", "60" };
    arguments.addArray (names);
    xdotool (arguments);
}

juce::Point<int> originOf (void* nativeWindow)
{
    auto& d = display();
    int x = 0, y = 0;
    ::Window child;
    // Translating the window's (0, 0) into root-window coordinates gives its place on the screen;
    // child is not used.
    XTranslateCoordinates (&d, (::Window) (juce::pointer_sized_uint) nativeWindow, DefaultRootWindow (&d), 0, 0, &x, &y, &child);
    return { x, y };
}

juce::Image capture (juce::Rectangle<int> area)
{
    area = area.getIntersection (screenArea());
    // JUCE images need a positive size, so an area off the screen yields a cleared 1×1 image.
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);
    if (area.isEmpty())
        return image;

    auto& d = display();
    auto* pixels = XGetImage (&d, DefaultRootWindow (&d), area.getX(), area.getY(), (unsigned) area.getWidth(),
                              (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        throw std::runtime_error ("cannot read the screen");

    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel (pixels, x, y);
            // The pixel value is read as 0xRRGGBB, e.g. 0xFF8000 gives red 255, green 128, blue 0.
            data.setPixelColour (x, y, juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
        }
    XDestroyImage (pixels);
    return image;
}

juce::Image screenshot (const juce::File& file)
{
    auto image = capture (screenArea());
    file.getParentDirectory().createDirectory();
    // A JUCE FileOutputStream appends to an existing file, so the old one goes first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        throw std::runtime_error (("cannot write " + file.getFullPathName()).toStdString());
    return image;
}

bool differs (const juce::Image& a, const juce::Image& b)
{
    // Captures of different sizes differ without any pixel being compared.
    if (a.getBounds() != b.getBounds())
        return true;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

bool waitForChange (const juce::Image& before, juce::Rectangle<int> area, int deadlineMs)
{
    // Each check takes a fresh capture of area.
    return waitUntil ([&] { return differs (before, capture (area)); }, deadlineMs);
}

juce::Image waitUntilStill (juce::Rectangle<int> area, int deadlineMs)
{
    // About four and a half of the editor's 33 ms refreshes.
    constexpr double stillForMs = 150.0;
    auto last = capture (area);
    auto since = juce::Time::getMillisecondCounterHiRes();
    const bool still = waitUntil ([&] {
        auto now = capture (area);
        // Every change restarts the timer: with changes at 0 and 40 ms and none after, the wait
        // ends at 190 ms.
        if (differs (last, now))
        {
            last = now;
            since = juce::Time::getMillisecondCounterHiRes();
        }
        return juce::Time::getMillisecondCounterHiRes() - since >= stillForMs;
    }, deadlineMs);
    return still ? last : juce::Image();
}
} // namespace XSession
