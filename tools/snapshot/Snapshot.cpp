// Renders the whole editor to PNG files at 1200 x 840 and 2400 x 1680, with a chord held so that
// live displays show something. For looking at the editor, not for testing it.
// Usage: snapshot OUT_FOLDER

#include "processor/PluginProcessor.h"
#include "ui/views/MainView.h"
#include "ui/views/pages/FxPage.h"
#include "ui/views/pages/FxReorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>

namespace
{
    void renderBlocks (TonvaleProcessor& processor, int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < blocks; ++block)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
        }
    }

    void holdChord (TonvaleProcessor& processor)
    {
        processor.setPlayConfigDetails (0, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        for (int note : { 48, 55, 60, 64, 67 })
            processor.keyboardState.noteOn (1, note, 0.8f);

        renderBlocks (processor, 40);
    }

    void setPlain (TonvaleProcessor& processor, const juce::String& id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Turns the tab with caption on, as a click would. */
    void showTab (ui::MainView& view, const juce::String& caption)
    {
        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == caption)
                tab->setToggleState (true, juce::sendNotificationSync);
    }

    /** Runs the effects page's tick, so its cards and displays show the processor's state. */
    void tickFxPage (ui::MainView& view)
    {
        for (auto* child : view.getChildren())
            if (auto* page = dynamic_cast<ui::FxPage*> (child))
                page->timerCallback();
    }

    /** The FX page with the three displayed modules on, playing the held chord. */
    void showEffects (TonvaleProcessor& processor, ui::MainView& view)
    {
        for (const auto* id : { "dist_on", "frc_on", "res_on" })
            setPlain (processor, id, 1.0f);
        setPlain (processor, "dist_drive", 0.55f);
        setPlain (processor, "frc_chance", 0.8f);
        renderBlocks (processor, 30);
        showTab (view, "FX");
        tickFxPage (view);
    }

    /** Reverb dragged to the top and distortion to the bottom of the rack. */
    void reorderEffects (TonvaleProcessor& processor, ui::MainView& view)
    {
        auto order = ui::moveModule (ui::toFxOrder (processor.fxOrder), 9, 0);
        order = ui::moveModule (order, 1, 11);
        processor.setFxOrder (order.data());
        tickFxPage (view);
    }

    /** The wavetable editor open on oscillator A playing "Harmonic Sweep", a middle frame
        current so that both neighbours show as ghosts. */
    void openTableEditorOnASweep (TonvaleProcessor& processor, ui::MainView& view)
    {
        showTab (view, "Osc");
        setPlain (processor, "osc_a_table", 1.0f);
        renderBlocks (processor, 1);   // the engine reads the table choice once per block
        view.openTableEditor (0);
        view.getTableEditor().selectFrame (12);
    }

    /** A factory preset loaded, and a few marks held in memory only (never saved), so the bar and
        the browser show what a user's library looks like. */
    void markSomePresets (TonvaleProcessor& processor)
    {
        auto& library = processor.library;
        processor.loadPreset (2);

        const int stars[] = { 5, 0, 4, 3, 0, 5, 2, 0, 1, 4 };
        for (int i = 0; i < (int) std::size (stars) && i < (int) library.entries.size(); ++i)
        {
            const auto key = PresetLibrary::keyFor (library.entries[(size_t) i]);
            if (stars[i] > 0)
                library.ratings.set (juce::Identifier (key), stars[i]);
            if (i % 3 == 0)
                library.favourites.addIfNotAlreadyThere (key);
        }
    }

    ui::MainView* findMainView (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* view = dynamic_cast<ui::MainView*> (child))
                return view;
        return nullptr;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "could not create %s\n", argv[1]);
        return 1;
    }

    TonvaleProcessor processor;
    holdChord (processor);
    markSomePresets (processor);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* view = findMainView (*editor);

    // Each picture sets the editor up from the state the previous one left.
    struct Picture
    {
        const char* name;
        std::function<void (ui::MainView&)> setUp;
    };

    const Picture pictures[] = {
        { "editor", [] (ui::MainView&) {} },
        { "browser", [] (ui::MainView& v) { v.toggleBrowser(); } },
        { "fx", [&processor] (ui::MainView& v) { v.closeBrowser(); showEffects (processor, v); } },
        { "fx-reordered", [&processor] (ui::MainView& v) { reorderEffects (processor, v); } },
        { "table-editor", [&processor] (ui::MainView& v) { openTableEditorOnASweep (processor, v); } },
    };

    int failures = 0;
    for (const auto& picture : pictures)
    {
        if (view != nullptr)
            picture.setUp (*view);

        for (const auto& size : { juce::Point<int> (1200, 840), juce::Point<int> (2400, 1680) })
        {
            editor->setSize (size.x, size.y);
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            const auto file = folder.getChildFile (juce::String (picture.name) + "-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");

            if (! writePng (image, file))
            {
                std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
                ++failures;
            }
        }
    }

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return failures == 0 ? 0 : 1;
}
