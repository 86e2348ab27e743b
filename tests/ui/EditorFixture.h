#pragma once

#include "MessageLoop.h"
#include "OnDesktop.h"

#include "processor/PluginProcessor.h"
#include "ui/views/MainView.h"
#include "ui/views/PluginEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

/** The first child of parent of type Child; fails the test when there is none. */
template <typename Child>
Child& childOfType (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Child*> (child))
            return *found;

    ADD_FAILURE() << "no child of the wanted type";
    std::abort();
}

/** Writes a plain value to parameter id as the editor does: one change gesture. */
inline void setPlain (TonvaleProcessor& processor, const juce::String& id, float plain)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    parameter->endChangeGesture();
}

/** A real processor prepared at 48 kHz with 512-sample blocks, and its editor. */
class EditorFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    /** The interval of the main view's tick, which enables Undo and Redo and cuts the history. */
    static constexpr int mainViewTickMs = 33;

    void SetUp() override
    {
        processor = std::make_unique<TonvaleProcessor>();
        processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
    }

    /** Opens the editor as the host does. */
    TonvaleEditor& openEditor()
    {
        editor.reset (dynamic_cast<TonvaleEditor*> (processor->createEditorIfNeeded()));
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    /** Opens the editor in a window on the desktop, so real mouse events reach it. */
    TonvaleEditor& openEditorOnDesktop()
    {
        auto& opened = openEditor();
        showOnDesktop (opened);
        dispatchPendingMessages();
        return opened;
    }

    /** Whether the parameter tree, which its own timer fills late, holds parameter id's value. */
    bool treeHolds (const juce::String& id) const
    {
        // The tree takes the value as the parameter gives it back, not as it was set.
        auto* parameter = processor->apvts.getParameter (id);
        const auto recorded = processor->apvts.state.getChildWithProperty ("id", id).getProperty ("value");
        return (float) recorded == parameter->convertFrom0to1 (parameter->getValue());
    }

    /** Runs the message loop until the parameter tree holds parameter id's value and then until
        the main view's tick has run: what passes between two steps of a held gesture. Whether
        both came. */
    bool waitForTheTreeAndTheTick (const juce::String& id)
    {
        return pumpMessagesUntil ([&] { return treeHolds (id); }) && waitForTicks (mainViewTickMs);
    }

    /** The number of undo steps once the main view's tick has cut the history after what came
        before and the tree has then recorded what its timer would (copyState flushes as it does):
        a change the tree recorded late must still have joined its gesture's step. */
    int undoStepsAfterTheTick()
    {
        EXPECT_TRUE (waitForTicks (mainViewTickMs));
        processor->apvts.copyState();
        return processor->undoManager.getUndoDescriptions().size();
    }

    /** Closes the editor as the host does; nothing when none is open. */
    void closeEditor()
    {
        if (editor == nullptr)
            return;

        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** The open editor's main view. */
    ui::MainView& mainView()
    {
        for (auto* child : editor->getChildren())
            if (auto* view = dynamic_cast<ui::MainView*> (child))
                return *view;

        ADD_FAILURE() << "the editor has no main view";
        std::abort();
    }

    /** Renders blocks audio blocks with the given MIDI in the first one. */
    void processBlocks (int blocks, juce::MidiBuffer firstMidi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < blocks; ++i)
        {
            auto midi = i == 0 ? firstMidi : juce::MidiBuffer();
            processor->processBlock (buffer, midi);
        }
    }

    /** The notes the processor played over the next blocks (375 blocks, 4 s, outlast any
        audition phrase): the note numbers it started, in order, and how many it ended. */
    struct PlayedNotes
    {
        std::vector<int> started;
        int ended = 0;
    };

    PlayedNotes playNotes (int blocks = 375)
    {
        PlayedNotes played;
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < blocks; ++i)
        {
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);

            for (const auto event : processor->blockEvents())
            {
                const auto message = event.getMessage();

                if (message.isNoteOn())
                    played.started.push_back (message.getNoteNumber());
                else if (message.isNoteOff())
                    ++played.ended;
            }
        }

        return played;
    }

    std::unique_ptr<TonvaleProcessor> processor;
    std::unique_ptr<TonvaleEditor> editor;
};
