#pragma once

#include "ControlEvents.h"
#include "EditorFixture.h"

#include <cmath>
#include <vector>

namespace juce
{
// JUCE's own step of its message loop (Linux), to deliver the Graph's asynchronous messages
// without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// What the Graph says to its listeners: action texts in order, and the number of change messages.
struct GraphMessages : juce::ActionListener, juce::ChangeListener
{
    juce::StringArray texts;
    int changes = 0;

    void actionListenerCallback (const juce::String& text) override { texts.add (text); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }

    void clear()
    {
        texts.clear();
        changes = 0;
    }
};

// The end point of every element of a path, in order (the start of a sub-path included), and
// with controls, the control points of curves before their end points.
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path, bool withControls = false)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        using E = juce::Path::Iterator::PathElementType;
        if (it.elementType == E::startNewSubPath || it.elementType == E::lineTo)
            points.push_back ({ it.x1, it.y1 });
        else if (it.elementType == E::quadraticTo)
        {
            if (withControls)
                points.push_back ({ it.x1, it.y1 });
            points.push_back ({ it.x2, it.y2 });
        }
        else if (it.elementType == E::cubicTo)
        {
            if (withControls)
                points.insert (points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 } });
            points.push_back ({ it.x3, it.y3 });
        }
    }
    return points;
}

inline bool isFinite (const juce::Path& path)
{
    for (auto p : pathPoints (path, true))
        if (! std::isfinite (p.x) || ! std::isfinite (p.y))
            return false;
    return true;
}

// The editor with its Graph at a known size, every band off and flat, and the Graph's messages
// going to a log instead of the editor.
class GraphFixture : public EditorFixture
{
protected:
    GraphMessages messages;

    GraphFixture()
    {
        graph().removeActionListener (editor.get());
        graph().removeChangeListener (editor.get());
        graph().addActionListener (&messages);
        graph().addChangeListener (&messages);
    }

    ~GraphFixture() override
    {
        if (editor == nullptr)
            return;
        graph().removeActionListener (&messages);
        graph().removeChangeListener (&messages);
    }

    Graph& graph() { return *editor->graph; }
    const EditorValues& values() { return editor->editorValues(); }

    struct Band
    {
        int band;
        float gain, freq, bw = 1.0f;
        int slope = 1;
        bool enabled = true;
    };

    // Every band off at 0 gain and its default frequency, then the given bands, taken in by one
    // tick.
    void setBands (std::initializer_list<Band> bands, float zoom = 4.0f)
    {
        for (int b = 0; b < Parameters::numBands; ++b)
        {
            set (Parameters::ena (b), 0.0f);
            set (Parameters::gain (b), 0.0f);
            set (Parameters::freq (b), Parameters::defaultFreq (b));
        }
        for (const auto& b : bands)
        {
            set (Parameters::gain (b.band), b.gain);
            set (Parameters::freq (b.band), b.freq);
            set (Parameters::bw (b.band), b.bw);
            set (Parameters::slope (b.band), (float) b.slope);
            set (Parameters::ena (b.band), b.enabled ? 1.0f : 0.0f);
        }
        set (Parameters::resol, zoom);
        tick();
    }

    static void deliverMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }
};

// The Graph's geometry for its size, from the display's definition: columns from x = 32 step
// evenly in log frequency from 16 Hz to 25 kHz at the right edge, 0 dB at the middle row, and
// 48 display units over the height.
struct GraphGeometry
{
    int width, height;

    double decadesPerColumn() const { return std::log10 (25000.0 / 16.0) / (width - 32); }
    double frequencyOf (int column) const { return 16.0 * std::pow (10.0, column * decadesPerColumn()); }
    int columnNear (double frequency) const { return (int) std::lround (std::log10 (frequency / 16.0) / decadesPerColumn()); }
    float centreY() const { return (float) ((height + 1) / 2); }
    float pixelsPerUnit() const { return (float) height / 48.0f; }

    // The level in dB that the drawn curve shows at a column.
    double levelAt (const juce::Path& curve, int column, float zoom) const
    {
        const auto y = pathPoints (curve)[(size_t) column + 1].y;
        return (centreY() - y) / (pixelsPerUnit() * zoom);
    }
};
