#include "EditorWindow.h"

#include <cmath>
#include <stdexcept>

namespace
{
struct HostWindow : juce::DocumentWindow
{
    HostWindow() : juce::DocumentWindow ("Brevane Corvelle", juce::Colours::darkgrey, juce::DocumentWindow::closeButton) {}
    void closeButtonPressed() override {}
};
} // namespace

EditorWindow::EditorWindow (const juce::File& bundle, double rate, int size)
    : hosted (HostedPlugin::load (bundle, rate, size)), sampleRate (rate), blockSize (size)
{
    if (hosted.instance == nullptr)
        throw std::runtime_error (hosted.error.toStdString());
    plugin().enableAllBuses();
    plugin().prepareToPlay (sampleRate, blockSize);
}

EditorWindow::~EditorWindow()
{
    stopAudio();
    close();
    plugin().releaseResources();
}

bool EditorWindow::open()
{
    editor = plugin().createEditorIfNeeded();
    if (editor == nullptr)
        return false;
    window = std::make_unique<HostWindow>();
    window->setUsingNativeTitleBar (true);
    window->setContentNonOwned (editor, true);
    window->setTopLeftPosition (40, 40);
    const auto asked = editor->getLocalBounds();
    window->setVisible (true);

    // On a busy machine JUCE's embedding can take the size of the plug-in's window before the
    // plug-in has set it, and the host's window follows; a host then sizes its window to the
    // view again, as it does when a plug-in asks for a size.
    // The window manager may also move the window once more after it first shows: clicks are
    // aimed only once it has stayed in place a while.
    auto lastPlace = toScreen (juce::Point<int>());
    auto placedAt = juce::Time::getMillisecondCounterHiRes();
    const bool shown = XSession::waitUntil ([&] {
        if (editor->getLocalBounds() != asked)
            window->setContentComponentSize (asked.getWidth(), asked.getHeight());
        if (const auto place = toScreen (juce::Point<int>()); place != lastPlace)
        {
            lastPlace = place;
            placedAt = juce::Time::getMillisecondCounterHiRes();
        }
        return editor->getLocalBounds() == asked && pixelAt ({ 1, 1 }) == editorBackground && isDrawnAtItsEdges()
            && juce::Time::getMillisecondCounterHiRes() - placedAt >= 150.0;
    });
    settingsButtonColour = pixelAt (settingsButtonEdge());
    return shown;
}

// The plug-in paints its view in a window of its own inside the host's, which the host cannot
// draw into an image, so the screen tells what is drawn. JUCE puts one paint on screen in one
// piece: the background at the view's top-left corner shows the first paint in full.
juce::uint32 EditorWindow::pixelAt (juce::Point<int> p) const
{
    return XSession::capture (toScreen (juce::Rectangle<int> (p.x, p.y, 1, 1))).getPixelAt (0, 0).getARGB();
}

// The Settings button sits at the top right at every size, left of Bypass.
juce::Point<int> EditorWindow::settingsButtonEdge() const
{
    return { editor->getWidth() - 129, 52 };
}

// The bottom-left corner and the right edge show the background once the view is drawn to its
// full size.
bool EditorWindow::isDrawnAtItsEdges() const
{
    const int w = editor->getWidth(), h = editor->getHeight();
    return pixelAt ({ 1, h - 2 }) == editorBackground && pixelAt ({ w - 2, h - 20 }) == editorBackground;
}

juce::String EditorWindow::describe() const
{
    if (editor == nullptr || window->getPeer() == nullptr)
        return "no editor on screen";
    const int w = editor->getWidth(), h = editor->getHeight();
    return "editor " + editorBounds().toString() + " at " + toScreen (juce::Point<int>()).toString() + "; bottom-left "
         + juce::String::toHexString (pixelAt ({ 1, h - 2 })) + ", right edge " + juce::String::toHexString (pixelAt ({ w - 2, h - 20 }))
         + ", Settings " + juce::String::toHexString (pixelAt (settingsButtonEdge())) + " (drawn at first "
         + juce::String::toHexString (settingsButtonColour) + ")";
}

bool EditorWindow::isDrawnAtItsSize() const
{
    return isDrawnAtItsEdges() && pixelAt (settingsButtonEdge()) == settingsButtonColour;
}

void EditorWindow::close()
{
    if (editor == nullptr)
        return;
    // JUCE's embedding of the plug-in's window answers moves and resizes with calls posted to
    // itself; all of them run before it goes.
    XSession::settle();
    window->clearContentComponent();
    window = nullptr;
    delete editor;
    editor = nullptr;
}

juce::Rectangle<int> EditorWindow::editorBounds() const
{
    return editor->getLocalBounds();
}

juce::Point<int> EditorWindow::toScreen (juce::Point<int> p) const
{
    return XSession::originOf (window->getPeer()->getNativeHandle()) + window->getLocalPoint (editor, p);
}

juce::Rectangle<int> EditorWindow::toScreen (juce::Rectangle<int> area) const
{
    return area.withPosition (toScreen (area.getPosition()));
}

void EditorWindow::startAudio()
{
    audioRunning = true;
    audio = std::thread ([this]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);
        const auto period = std::chrono::microseconds ((long long) (1.0e6 * blockSize / sampleRate));
        while (audioRunning)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
            plugin().processBlock (buffer, midi);
            outputPeak = buffer.getMagnitude (0, blockSize);
            ++blocks;
            std::this_thread::sleep_for (period);
        }
    });
}

bool EditorWindow::waitForAudio (double seconds)
{
    const int target = blocks.load() + (int) std::ceil (seconds * sampleRate / blockSize);
    return XSession::waitUntil ([this, target] { return blocks.load() >= target; });
}

void EditorWindow::stopAudio()
{
    audioRunning = false;
    if (audio.joinable())
        audio.join();
}
