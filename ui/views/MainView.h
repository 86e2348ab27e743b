#pragma once

#include "ui/views/GestureEndFlush.h"
#include "ui/views/Header.h"
#include "ui/views/KeyboardFocusKeeper.h"
#include "ui/views/PresetBar.h"
#include "ui/views/PresetBrowser.h"
#include "ui/views/WavetableEditor.h"
#include "ui/views/pages/ArpPage.h"
#include "ui/views/pages/FxPage.h"
#include "ui/views/pages/MatrixView.h"
#include "ui/views/pages/ModPage.h"
#include "ui/views/pages/OscPage.h"
#include "ui/widgets/CachedLayer.h"
#include "ui/widgets/Knob.h"
#include "ui/widgets/ModDragOverlay.h"
#include "ui/widgets/ModRoutings.h"
#include "ui/widgets/SharedTick.h"
#include "ui/widgets/NeonKeyboard.h"
#include "ui/widgets/SourceChip.h"
#include "ui/widgets/Visualizer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class TonvaleProcessor;

namespace ui
{
    /**
        The editor's root view, laid out once in a fixed 1200 x 840 space: the header, the page
        tabs and pages, the compare and history buttons, the voice mode box, the visualizer and
        the keyboard over a cached starfield background, with scan lines over everything.

        Its 33 ms tick keeps Undo and Redo enabled as the history allows and cuts the history
        into one step per mouse gesture; it also repaints the matrix's slot numbers that changed
        and lights the keys the engine holds. Message thread.
    */
    class MainView : public juce::Component,
                     public juce::ChangeListener
    {
    public:
        /** Builds, wires and lays out every child, then starts the tick. */
        explicit MainView (TonvaleProcessor& processor);

        /** Stops listening to the processor before any child goes. */
        ~MainView() override;

        /** Draws the background, painted once per pixel scale into a cache. */
        void paint (juce::Graphics&) override;

        /** Draws the scan lines inside the clip, over every child. */
        void paintOverChildren (juce::Graphics&) override;

        /** Places the children in the design space and drops the background cache. */
        void resized() override;

        /** Refreshes every knob's modulation (lighting the knobs of the source being dragged,
            else of the chip under the mouse), enables Undo and Redo, and cuts an undo step unless
            a mouse button is held. Rescans the knobs' routings only when a slot changed. */
        void timerCallback();

        /** A preset or state was loaded: refreshes the macro captions and closes the wavetable
            editor, whose copy of a table would otherwise replace the loaded one. */
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        /** Puts the current preset's macro names on the modulation page's four macro knobs,
            "Macro n" where a name is missing or empty. */
        void refreshPresetInfo();

        /** Makes page (0 Osc, 1 Mod, 2 FX, 3 Arp, 4 Matrix) the one shown when its tab is on,
            closing the wavetable editor; an open browser keeps covering it until it closes.
            Does nothing when the tab is off. */
        void showPage (int page);

        /** The page that the tabs show, 0 to 4. */
        int getVisiblePage() const noexcept { return visiblePage; }

        /** The modulation page; its macro knobs carry the preset's macro names. */
        ModPage& getModPage() noexcept { return modPage; }

        /** The 16 modulation source chips: L1 to L8, E1 to E4, M1 to M4. */
        const std::vector<std::unique_ptr<SourceChip>>& getSourceChips() const noexcept { return sourceChips; }

        /** The drag and drop layer over everything. */
        ModDragOverlay& getDragOverlay() noexcept { return dragOverlay; }

        /** Every knob of the editor in creation order: the pages' knobs, then Master and Glide. */
        const std::vector<Knob*>& getAllKnobs() const noexcept { return allKnobs; }

        /** The cached background, in physical pixels; null until the first paint after a layout. */
        const juce::Image& getBackgroundCache() const noexcept { return background.getImage(); }

        // The flows' entry points.

        /** The preset bar, which names the loaded sound. */
        PresetBar& getPresetBar() noexcept { return presetBar; }

        /** The preset browser; its filtered list is what the preset bar's arrows step through. */
        PresetBrowser& getBrowser() noexcept { return browser; }

        /** The wavetable editor over the page area. */
        WavetableEditor& getTableEditor() noexcept { return tableEditor; }

        /** Shows the preset browser, refreshed and focused, over the page and the visualizer,
            which it hides meanwhile, or hides it and stops the audition. */
        void toggleBrowser();
        /** Loads the next (direction 1) or previous (-1) preset of the browser's list. */
        void stepPreset (int direction);
        /** Asks for a name and saves the current sound as a user preset. */
        void showSaveDialog();
        /** Invents and loads a preset of genre and category. */
        void generatePresetFor (const juce::String& genre, const juce::String& category);
        /** Makes compare slot slot (0 A, 1 B) the current sound. */
        void selectAbSlot (int slot);
        /** Copies the current sound into the other compare slot. */
        void copyToOtherAbSlot();
        /** Opens the wavetable editor on oscillator osc (0 to 2) over the page, which it hides
            meanwhile so that its live displays stop repainting under the cover. */
        void openTableEditor (int osc);
        /** Hides the preset browser, shows what it covered, stops the audition and gives the
            keyboard focus back to the on-screen keyboard. */
        void closeBrowser();
        /** Hides the wavetable editor and shows the page under it again. */
        void closeTableEditor();

    private:
        void buildTabs();
        void buildSourceChips();
        void buildOscPage();
        void buildCompareAndHistoryButtons();
        void buildVoiceModeBox();
        void buildPresetBar();
        void bufferWidgetsOverHeader();
        void buildMasterAndGlide();

        /** Shows the page of the tab that is on unless the browser or the wavetable editor
            covers it, and the visualizer unless the browser does. */
        void showWhatIsUncovered();

        TonvaleProcessor& processor;
        juce::AudioProcessorValueTreeState& apvts;
        std::vector<Knob*> allKnobs;   // lists, owns nothing; read only while the tick runs
        Header header;
        std::array<juce::TextButton, 5> tabs;
        OscPage oscPage;
        ModPage modPage;
        FxPage fxPage;
        ArpPage arpPage;
        MatrixView matrixView;
        Visualizer visualizer;
        NeonKeyboard keyboard;
        PresetBar presetBar;
        PresetBrowser browser;
        WavetableEditor tableEditor;
        KeyboardFocusKeeper focusKeeper { *this, keyboard, browser };
        juce::TextButton aButton, bButton, copyButton, undoButton, redoButton;
        std::unique_ptr<Knob> masterKnob, glideKnob;
        juce::ComboBox voiceModeBox;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> voiceModeAttachment;
        std::vector<std::unique_ptr<SourceChip>> sourceChips;
        ModDragOverlay dragOverlay;
        GestureEndFlush gestureEndFlush;
        std::array<juce::Component*, 5> pages {};   // the page of each tab, in tab order; null until built
        int visiblePage = 0;
        CachedLayer background;
        ModRoutings routings;   // as the last tick read them
        SharedTick tick { 33, [this] { timerCallback(); } };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
    };
}
