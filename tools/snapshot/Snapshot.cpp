// Renders the whole editor to PNG files at 1200 x 840 and 2400 x 1680, with a chord held so that
// live displays show something. For looking at the editor, not for testing it.
// Usage: snapshot OUT_FOLDER

#include "processor/PluginProcessor.h"
#include "ui/views/MainView.h"
#include "ui/widgets/NeonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>

namespace
{
    void holdChord (TonvaleProcessor& processor)
    {
        processor.setPlayConfigDetails (0, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        for (int note : { 48, 55, 60, 64, 67 })
            processor.keyboardState.noteOn (1, note, 0.8f);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; block < 40; ++block)
        {
            midi.clear();
            processor.processBlock (buffer, midi);
        }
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

    const Picture pictures[] = {
        { "editor", [] (ui::MainView&) {} },
        { "browser", [] (ui::MainView& v) { v.toggleBrowser(); } },
        { "live", [&processor] (ui::MainView& v) { v.toggleBrowser(); runLiveDisplays (processor, v); } },
        { "matrix", [&processor] (ui::MainView& v) { routeSomeSlots (processor); clickTab (v, "Matrix"); runLiveDisplays (processor, v); } },
        { "matrix-destinations", [&menusInsideView] (ui::MainView& v)
          {
              openMenu (v, findChild<ui::MatrixView> (v)->getRow (3).destinationCombo, menusInsideView);
          } },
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

    juce::PopupMenu::dismissAllActiveMenus();
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return failures == 0 ? 0 : 1;
}
