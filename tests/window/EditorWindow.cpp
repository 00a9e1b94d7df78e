#include "EditorWindow.h"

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
    window->setVisible (true);
    XSession::pump (600);
    return true;
}

void EditorWindow::close()
{
    if (editor == nullptr)
        return;
    window->clearContentComponent();
    window = nullptr;
    delete editor;
    editor = nullptr;
    XSession::pump (100);
}

juce::Rectangle<int> EditorWindow::editorBounds() const
{
    return editor->getLocalBounds();
}

juce::Point<int> EditorWindow::toScreen (juce::Point<int> p) const
{
    return editor->localPointToGlobal (p);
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

void EditorWindow::stopAudio()
{
    audioRunning = false;
    if (audio.joinable())
        audio.join();
}
