#pragma once

#include "processor/PluginProcessor.h"
#include "ui/views/MainView.h"
#include "ui/views/PluginEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
    // The framework's own step of its Linux message loop (what runDispatchLoopUntil calls). The
    // modal loop itself is compiled out of the shared code that the tests link.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Runs the message loop until done() holds, for at most limitMilliseconds; whether it held.
    For what a timer brings about: a loaded machine may run the timer late. */
inline bool pumpMessagesUntil (const std::function<bool()>& done, int limitMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMilliseconds;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

/** Runs the message loop for milliseconds: timers, asynchronous calls and change messages. */
inline void pumpMessages (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}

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
        opened.addToDesktop (0);
        opened.setVisible (true);
        pumpMessages (100);
        return opened;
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
