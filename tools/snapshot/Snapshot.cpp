// Renders the whole editor to PNG files at the smallest window (900 x 630), the design size
// (1200 x 840) and the largest (2400 x 1680), with a chord held so that live displays show
// something. For looking at the editor, not for testing it.
// Usage: snapshot OUT_FOLDER

#include "../../tests/support/ProcessorTestAccess.h"
#include "../../tests/ui/XErrors.h"
#include "engine/ModSource.h"
#include "processor/PluginProcessor.h"
#include "ui/views/MainView.h"
#include "ui/views/SaveDialog.h"
#include "ui/views/pages/ArpPage.h"
#include "ui/views/pages/FxPage.h"
#include "ui/views/pages/FxReorder.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/NeonAlertWindow.h"
#include "ui/widgets/NeonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>
#include <utility>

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
        view.closeBrowser();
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
        auto& library = ProcessorTestAccess::library (processor);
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

    /** All three oscillators and both filters on, on different tables and responses, LFO 1
        routed to Osc B's position and Filter 2's cutoff in the last two slots, and a few blocks
        rendered so the engine plays the new tables. */
    void voiceAllSources (TonvaleProcessor& processor)
    {
        const auto destinationOf = [] (const char* id) { return (float) ui::destinationPosition (tvl::findParam (id)); };

        const std::pair<const char*, float> values[] = {
            { "osc_b_on", 1.0f }, { "osc_b_table", 1.0f }, { "osc_b_pos", 0.45f },
            { "osc_c_on", 1.0f }, { "osc_c_table", 3.0f }, { "osc_c_pos", 0.8f },
            { "flt2_on", 1.0f }, { "flt2_type", 6.0f }, { "flt2_cutoff", 2400.0f }, { "flt2_reso", 0.55f },
            { "mod31_src", (float) tvl::ModSource::lfo1 }, { "mod31_dst", destinationOf ("osc_b_pos") }, { "mod31_amt", 0.35f },
            { "mod32_src", (float) tvl::ModSource::lfo1 }, { "mod32_dst", destinationOf ("flt2_cutoff") }, { "mod32_amt", -0.2f },
        };

        for (const auto& [id, plain] : values)
        {
            auto* parameter = processor.apvts.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
        }

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 8; ++block)
            processor.processBlock (buffer, midi);
    }

    /** Drags source chip chipIndex of view from its centre to to (main view coordinates), as the
        mouse would, and leaves the drag in progress. */
    void dragChip (ui::MainView& view, int chipIndex, juce::Point<float> to)
    {
        auto& chip = *view.getSourceChips()[(size_t) chipIndex];
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent drag (juce::Desktop::getInstance().getMainMouseSource(), chip.getLocalPoint (&view, to),
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                     juce::MouseInputSource::defaultTiltY, &chip, &chip, now,
                                     chip.getLocalBounds().getCentre().toFloat(), now, 1, true);
        ui::ModDragOverlay::sourceDrag (chip, chip.getSourceId(), drag);
    }

    void setPlain (TonvaleProcessor& processor, const char* id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** Shows the Arp page with the arpeggiator running over the chord that key makes in
        chordMode (0 In Key, 1 Fixed Shape), for as long as 32 steps take; the page's views tick
        after every block, as their timers would. */
    void runArpeggio (TonvaleProcessor& processor, ui::MainView& view, float chordMode, int key)
    {
        view.closeBrowser();

        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == "Arp")
                tab->setToggleState (true, juce::dontSendNotification);

        view.showPage (3);

        ui::ArpPage* page = nullptr;
        for (auto* child : view.getChildren())
            if (auto* found = dynamic_cast<ui::ArpPage*> (child))
                page = found;

        if (page == nullptr)
            return;

        processor.keyboardState.allNotesOff (0);
        setPlain (processor, "arp_on", 1.0f);
        setPlain (processor, "arp_octaves", 2.0f);
        setPlain (processor, "chord_on", 1.0f);
        setPlain (processor, "chord_mode", chordMode);
        setPlain (processor, "chord_type", 4.0f);     // Maj7
        setPlain (processor, "chord_spread", 1.0f);

        // The first blocks finish a preset load still under way, so the key meets these values.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 440; ++block)
        {
            if (block == 40)
                processor.keyboardState.noteOn (1, key, 0.8f);

            midi.clear();
            processor.processBlock (buffer, midi);
            page->getArpView().timerCallback();
            page->getChordView().timerCallback();
            page->timerCallback();
        }
    }

    /** The Mod page shown with a drawn shape on LFO 1, rendered until its playhead is mid-cycle. */
    void showModPage (TonvaleProcessor& processor, ui::MainView& view)
    {
        view.closeBrowser();
        if (auto* modTab = dynamic_cast<juce::Button*> (view.getChildComponent (2)))
            modTab->setToggleState (true, juce::sendNotificationSync);

        auto& page = view.getModPage();
        page.select (0);
        page.applyShape ({ { 0.0f, -0.8f, 0.0f }, { 0.18f, 0.9f, -0.5f }, { 0.35f, 0.1f, 0.6f },
                           { 0.5f, 0.6f, 0.0f }, { 0.72f, -0.4f, -0.3f }, { 1.0f, -0.8f, 0.4f } });

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 200 && ! (processor.feed().lfoPhase (0) > 0.4f && processor.feed().lfoPhase (0) < 0.5f); ++block)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
        }
    }

    ui::MainView* findMainView (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* view = dynamic_cast<ui::MainView*> (child))
                return view;
        return nullptr;
    }

    template <typename Child>
    Child* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* found = dynamic_cast<Child*> (child))
                return found;
        return nullptr;
    }

    /** Keeps rendering the held chord while the visualizer and the main view tick, as 30 frames
        of the running program would, so trace, spectrum, meters and lit keys show. */
    void runLiveDisplays (TonvaleProcessor& processor, ui::MainView& view)
    {
        auto* visualizer = findChild<ui::Visualizer> (view);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int frame = 0; frame < 30; ++frame)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
            processor.processBlock (buffer, midi);
            if (visualizer != nullptr)
                visualizer->timerCallback();
            view.timerCallback();
        }
    }

    /** A few routes of every source family, for the matrix page. */
    void routeSomeSlots (TonvaleProcessor& processor)
    {
        struct Route { int slot, source, destination; float amount; };
        const Route routes[] = { { 1, 1, 20, 0.6f }, { 2, 5, 12, -0.35f }, { 3, 15, 2, 0.8f },
                                 { 4, 18, 40, 0.25f }, { 7, 9, 0, 0.5f }, { 17, 21, 70, -0.7f } };

        for (const auto& r : routes)
            for (const auto& [member, plain] : { std::pair { "src", (float) r.source }, std::pair { "dst", (float) r.destination },
                                                 std::pair { "amt", r.amount } })
            {
                auto* parameter = processor.apvts.getParameter ("mod" + juce::String (r.slot) + "_" + member);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
            }
    }

    void clickTab (ui::MainView& view, const juce::String& caption)
    {
        for (auto* child : view.getChildren())
            if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == caption)
                tab->setToggleState (true, juce::sendNotificationSync);
    }

    /** The look of the editor, with combo box menus opened inside the main view instead of in
        a window of their own, so that the editor's picture can show them. */
    struct MenusInsideView : ui::NeonLookAndFeel
    {
        juce::Component* view = nullptr;

        juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override
        {
            return ui::NeonLookAndFeel::getOptionsForComboBoxPopupMenu (box, label).withParentComponent (view);
        }
    };

    /** Opens box's menu in the picture, hanging from the box as the screen shows it (a menu
        inside a window that is on no screen is placed by the offscreen display's bounds). */
    void openMenu (ui::MainView& view, juce::ComboBox& box, MenusInsideView& look)
    {
        look.view = &view;
        box.setLookAndFeel (&look);
        box.showPopup();

        if (auto* menu = view.getChildComponent (view.getNumChildComponents() - 1); menu != nullptr && menu != &box)
            menu->setTopLeftPosition (view.getLocalPoint (&box, juce::Point<int> (0, box.getHeight())));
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

    tolerateXErrors();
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
    MenusInsideView menusInsideView;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* view = findMainView (*editor);

    // Each picture sets the editor up from the state the previous one left.
    struct Picture
    {
        const char* name;
        std::function<void (ui::MainView&)> setUp;
    };

    // Dialogs are windows of their own on the desktop; each is drawn here centred over the
    // editor.
    std::unique_ptr<juce::AlertWindow> dialog;
    const auto showDialog = [&dialog] (ui::MainView& v, std::unique_ptr<juce::AlertWindow> shown)
    {
        dialog = std::move (shown);
        v.addAndMakeVisible (*dialog);
        dialog->setCentrePosition (v.getLocalBounds().getCentre());
    };

    const Picture pictures[] = {
        { "editor", [] (ui::MainView&) {} },
        { "osc-page", [&processor] (ui::MainView&) { voiceAllSources (processor); } },
        { "browser", [] (ui::MainView& v) { v.toggleBrowser(); } },
        { "live", [&processor] (ui::MainView& v) { v.toggleBrowser(); runLiveDisplays (processor, v); } },
        { "matrix", [&processor] (ui::MainView& v) { routeSomeSlots (processor); clickTab (v, "Matrix"); runLiveDisplays (processor, v); } },
        { "fx", [&processor] (ui::MainView& v) { showEffects (processor, v); } },
        { "fx-reordered", [&processor] (ui::MainView& v) { reorderEffects (processor, v); } },
        { "table-editor", [&processor] (ui::MainView& v) { openTableEditorOnASweep (processor, v); } },
        { "arp-in-key", [&processor] (ui::MainView& v) { runArpeggio (processor, v, 0.0f, 57); } },
        { "arp-fixed-shape", [&processor] (ui::MainView& v) { runArpeggio (processor, v, 1.0f, 60); } },
        { "mod", [&processor] (ui::MainView& v) { showModPage (processor, v); } },
        // The dialogs, the menu and the drag stay on screen: these four come last, in this order.
        { "save-dialog", [&showDialog, &processor] (ui::MainView& v)
          {
              v.closeBrowser();
              showDialog (v, ui::createSaveDialog (ui::proposedSave (processor.presetInfo())));
          } },
        { "export-failed", [&showDialog] (ui::MainView& v)
          {
              auto box = std::make_unique<ui::NeonAlertWindow> ("Export failed", "Could not write Harmonic Sweep.wav: permission denied in /home/you/Music",
                                                                juce::MessageBoxIconType::WarningIcon);
              box->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
              showDialog (v, std::move (box));
          } },
        { "matrix-destinations", [&menusInsideView, &dialog] (ui::MainView& v)
          {
              dialog.reset();
              clickTab (v, "Matrix");
              openMenu (v, findChild<ui::MatrixView> (v)->getRow (3).destinationCombo, menusInsideView);
          } },
        { "modulation-drag", [] (ui::MainView& v) { juce::PopupMenu::dismissAllActiveMenus(); dragChip (v, 2, { 640.0f, 330.0f }); } },
    };

    int failures = 0;
    for (const auto& picture : pictures)
    {
        if (view != nullptr)
            picture.setUp (*view);

        for (const auto& size : { juce::Point<int> (900, 630), juce::Point<int> (1200, 840), juce::Point<int> (2400, 1680) })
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

    juce::PopupMenu::dismissAllActiveMenus();
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return failures == 0 ? 0 : 1;
}
