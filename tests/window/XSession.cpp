#include "XSession.h"

namespace XSession
{
namespace
{
void run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, 0))
        throw std::runtime_error (("cannot start " + command[0]).toStdString());
    process.waitForProcessToFinish (10000);
}

void xdotool (juce::StringArray arguments)
{
    arguments.insert (0, "xdotool");
    run (arguments);
}

juce::StringArray at (juce::Point<int> p)
{
    return { "mousemove", juce::String (p.x), juce::String (p.y) };
}
} // namespace

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void moveTo (juce::Point<int> position)
{
    xdotool (at (position));
    pump (50);
}

void click (juce::Point<int> position, int button)
{
    moveTo (position);
    xdotool ({ "mousedown", juce::String (button) });
    pump (80);
    xdotool ({ "mouseup", juce::String (button) });
    pump (150);
}

void drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    xdotool ({ "mousedown", "1" });
    pump (80);
    for (int i = 1; i <= steps; ++i)
    {
        xdotool (at (from + (to - from) * i / steps));
        pump (40);
    }
    xdotool ({ "mouseup", "1" });
    pump (200);
}

void wheel (juce::Point<int> position, bool up)
{
    moveTo (position);
    xdotool ({ "click", up ? "4" : "5" });
    pump (150);
}

void keys (const juce::StringArray& names)
{
    juce::StringArray arguments { "key", "--delay", "60" };
    arguments.addArray (names);
    xdotool (arguments);
    pump (200);
}

juce::Image screenshot (const juce::File& file)
{
    auto raw = juce::File::createTempFile (".xwd");
    auto png = file == juce::File() ? juce::File::createTempFile (".png") : file;
    png.getParentDirectory().createDirectory();
    run ({ "xwd", "-root", "-silent", "-out", raw.getFullPathName() });
    run ({ "convert", "xwd:" + raw.getFullPathName(), "png:" + png.getFullPathName() });
    raw.deleteFile();
    auto image = juce::ImageFileFormat::loadFrom (png);
    if (file == juce::File())
        png.deleteFile();
    return image;
}

bool differs (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}
} // namespace XSession
