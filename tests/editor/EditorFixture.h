#pragma once

#include "JuceEditor.h"
#include "PluginSettings.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>

// A processor with its editor open, the way a host opens it, but without a window: the editor's
// timer is ticked by hand. The preferences live in a temporary home.
class EditorFixture : public testing::Test
{
protected:
    TempHome home;
    std::unique_ptr<JucePlugin> plugin = std::make_unique<JucePlugin>();
    std::unique_ptr<JuceEditor> editor;

    EditorFixture() { open(); }
    ~EditorFixture() override { close(); }

    void open()
    {
        editor.reset (dynamic_cast<JuceEditor*> (plugin->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
    }

    // As a host closes the view: the processor hears of it before the editor goes.
    void close()
    {
        if (editor == nullptr)
            return;
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
    }

    void tick() { editor->timerCallback (JuceEditor::guiRefreshTimer); }

    juce::RangedAudioParameter& parameter (int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (plugin->getParameters()[index]);
    }

    // As the host or a control sets a parameter: in its own units, with notification.
    void set (int index, float plain) { setNormalised (index, parameter (index).convertTo0to1 (plain)); }
    void setNormalised (int index, float normalised) { parameter (index).setValueNotifyingHost (normalised); }

    int queuedChanges()
    {
        int count = 0;
        plugin->parameterChangeQueue.drain ([&count] (int, float) { ++count; });
        return count;
    }

    static void showAnalyzer (bool shown) { PluginSettings::setValue (PluginSettings::analyzerEnabled, shown ? "1" : "0"); }
};
