#pragma once

#include "HostedPlugin.h"
#include "XSession.h"

#include <atomic>
#include <thread>

// The built bundle loaded through JUCE's VST 3 host with its editor in a real top-level window,
// as a DAW shows it. Positions are in the plug-in editor's own pixels unless they say screen.
class EditorWindow
{
public:
    explicit EditorWindow (const juce::File& bundle, double sampleRate = 48000.0, int blockSize = 512);
    ~EditorWindow();

    juce::AudioPluginInstance& plugin() { return *hosted.instance; }
    juce::AudioProcessorParameter& parameter (int index) { return *plugin().getParameters()[index]; }

    // True once the editor shows on screen.
    bool open();
    void close();
    bool isOpen() const { return editor != nullptr; }

    // The editor's size as the host's window sees it.
    juce::Rectangle<int> editorBounds() const;
    // True once the screen shows the editor laid out and drawn at that size.
    bool isDrawnAtItsSize() const;
    // The size and the pixels behind isDrawnAtItsSize, for messages.
    juce::String describe() const;
    juce::Point<int> toScreen (juce::Point<int> editorPosition) const;
    juce::Rectangle<int> toScreen (juce::Rectangle<int> editorArea) const;

    void click (juce::Point<int> at) { XSession::click (toScreen (at)); }
    void drag (juce::Point<int> from, juce::Point<int> to) { XSession::drag (toScreen (from), toScreen (to)); }
    void wheel (juce::Point<int> at, bool up) { XSession::wheel (toScreen (at), up); }

    // Audio from a thread of its own, as a DAW's audio thread runs beside the editor: noise in,
    // blocks counted.
    void startAudio();
    void stopAudio();
    int blocksProcessed() const { return blocks.load(); }
    float lastOutputPeak() const { return outputPeak.load(); }
    // Runs the message loop until the audio thread has played that much more; false if it stalls.
    bool waitForAudio (double seconds);

private:
    static constexpr juce::uint32 editorBackground = 0xfff8f9fa;
    juce::uint32 pixelAt (juce::Point<int> editorPosition) const;
    juce::Point<int> settingsButtonEdge() const;
    bool isDrawnAtItsEdges() const;

    HostedPlugin hosted;
    double sampleRate;
    int blockSize;
    std::unique_ptr<juce::DocumentWindow> window;
    juce::AudioProcessorEditor* editor = nullptr;
    juce::uint32 settingsButtonColour = 0;

    std::thread audio;
    std::atomic<bool> audioRunning { false };
    std::atomic<int> blocks { 0 };
    std::atomic<float> outputPeak { 0.0f };
};
