#pragma once

#include "EditorFixture.h"

#include "engine/wavetable/WavetableEditing.h"

/** The editor fixture with the wavetable editor at hand and tables to give the processor. */
class WavetableEditorFixture : public EditorFixture
{
protected:
    /** A table of numFrames sines, frame k at amplitude (k + 1) / numFrames, so that every frame
        differs from the others. */
    static tvl::WavetableData sineTable (int numFrames, const std::string& name = "Mine")
    {
        tvl::WavetableData table { name, {} };

        for (int k = 0; k < numFrames; ++k)
            table.frames.push_back (tvl::wtimport::fromHarmonics ({ (float) (k + 1) / (float) numFrames }));

        return table;
    }

    /** Opens the wavetable editor on osc through the main view, opening the editor first when
        none is open. */
    ui::WavetableEditor& openTableEditor (int osc)
    {
        if (editor == nullptr)
            openEditor();

        mainView().openTableEditor (osc);
        return mainView().getTableEditor();
    }

    /** The band-limited table the processor last built for osc's user table; a new one after
        every store. */
    const tvl::Wavetable* builtUserTable (int osc) const
    {
        return processor->engine.getUserTable (osc).get();
    }

    /** The alert window now shown, after the messages that show it have run; nullptr when none. */
    static juce::AlertWindow* shownAlert()
    {
        dispatchPendingMessages();
        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    /** Closes alert as its OK button would. */
    static void dismiss (juce::AlertWindow& alert)
    {
        alert.exitModalState (0);
        dispatchPendingMessages();
    }
};
