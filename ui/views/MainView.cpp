/*
 * Assembles the plugin's main screen at a fixed 1200 x 840 layout and connects its widgets to the
 * processor. The constructor builds the children in painting order, and the final setSize lays
 * them out. User actions arrive through callbacks that call the processor or change which panel is
 * open; after each such change showWhatIsUncovered derives the visibility of the pages and the
 * visualizer. In the other direction, timerCallback polls the processor for modulation, held notes
 * and undo state, while preset changes arrive as change messages. Painting puts a cached
 * background under the children and scan lines over them.
 */
#include "ui/views/MainView.h"

#include "engine/ModSource.h"
#include "processor/PluginProcessor.h"
#include "ui/views/AbCompare.h"
#include "ui/views/GenerateFlow.h"
#include "ui/views/MainBackground.h"
#include "ui/views/PresetStepping.h"
#include "ui/views/SaveDialog.h"
#include "ui/views/UndoRedo.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/ModIds.h"
#include "ui/widgets/ParamId.h"

namespace ui
{
    namespace
    {
        // resized places the children at literal coordinates made for this size, so changing these
        // two numbers alone moves nothing but the drag overlay and the background.
        constexpr int designWidth = 1200;
        constexpr int designHeight = 840;
        // Position of the voice mode in tvl::paramSpecs(). Both the choices and the parameter id
        // are looked up through it, so it has to follow when the specs are reordered.
        constexpr int voiceModeIndex = 2;
        const juce::String abTooltip { "A/B compare: switch between two versions of the sound" };

        /** Fills the rows of band whose y is a multiple of 3 (band's top is one) where the clip
            reaches them. One pass often repaints a few boxes far apart, a glow at the top and a
            grid row at the bottom, so bands the clip misses are skipped whole, not row by row. */
        void fillScanLines (juce::Graphics& g, juce::Rectangle<int> band)
        {
            if (! g.clipRegionIntersects (band))
                return;

            // At 24 rows or fewer a band holds at most 8 lines, and splitting it further stops
            // here.
            constexpr int rowsFilledOneByOne = 24;
            if (band.getHeight() <= rowsFilledOneByOne)
            {
                // Starting at the band's top gives multiples of 3 only because each caller passes
                // a band that begins on one.
                for (int y = band.getY(); y < band.getBottom(); y += 3)
                    g.fillRect (band.getX(), y, band.getWidth(), 1);
                return;
            }

            // Dividing by 6 and multiplying by 3 keeps the split a multiple of 3, so the lower
            // band also starts on a line: a height of 105 splits into 51 and 54, where plain
            // halving would give 52 and shift the lines below. Bands that get here are at least 25
            // high, so both parts are smaller than the whole and the recursion ends.
            const auto half = band.getHeight() / 6 * 3;
            fillScanLines (g, band.withHeight (half));
            fillScanLines (g, band.withTrimmedTop (half));
        }
    }

    MainView::MainView (TonvaleProcessor& p)
        : processor (p),
          apvts (p.apvts),
          header (p),
          oscPage (p, allKnobs),
          modPage (p, allKnobs),
          fxPage (p, allKnobs),
          arpPage (p, allKnobs),
          matrixView (p.apvts),
          visualizer (p),
          keyboard (p),
          presetBar (p),
          browser (p),
          tableEditor (p),
          gestureEndFlush (p.apvts),
          routings (p.apvts)
    {
        // The background covers every pixel, so the window and the editor need not fill theirs
        // under it on every repaint.
        setOpaque (true);
        // Children added later paint over earlier ones: the header goes in first, to lie under the
        // widgets placed on it, and the drag overlay last, to lie over everything.
        addAndMakeVisible (header);
        buildTabs();
        buildSourceChips();
        buildOscPage();
        // addChildComponent adds the page hidden. Its slot in pages must match its caption's
        // position in buildTabs, because the tab's index selects the page.
        addChildComponent (modPage);
        pages[1] = &modPage;
        addChildComponent (fxPage);
        pages[2] = &fxPage;
        addChildComponent (arpPage);
        pages[3] = &arpPage;
        addChildComponent (matrixView);
        pages[4] = &matrixView;
        buildPresetBar();
        buildCompareAndHistoryButtons();
        buildMasterAndGlide();
        buildVoiceModeBox();
        // Dereferences the master and glide knobs, so it has to follow buildMasterAndGlide.
        bufferWidgetsOverHeader();
        addAndMakeVisible (visualizer);
        addAndMakeVisible (keyboard);
        addChildComponent (browser);
        addChildComponent (tableEditor);
        addAndMakeVisible (dragOverlay);

        processor.presetChanged.addChangeListener (this);
        refreshPresetInfo();
        // Comes last because it triggers resized, which dereferences both knobs and positions the
        // source chips.
        setSize (designWidth, designHeight);
    }

    MainView::~MainView()
    {
        // The processor's broadcaster would otherwise keep a pointer to the deleted view and call
        // it on the next preset change.
        processor.presetChanged.removeChangeListener (this);
    }

    void MainView::buildTabs()
    {
        const char* captions[] = { "Osc", "Mod", "FX", "Arp", "Matrix" };

        for (int i = 0; i < (int) tabs.size(); ++i)
        {
            auto& tab = tabs[(size_t) i];
            tab.setButtonText (captions[i]);
            // The radio group keeps one tab on at a time; clicking the tab that is already on
            // leaves it on but still runs onClick.
            tab.setClickingTogglesState (true);
            tab.setRadioGroupId (1);
            tab.onClick = [this, i] { showPage (i); };
            addAndMakeVisible (tab);
        }

        // Set without a notification, so showPage does not run while the view is still being
        // built; buildOscPage shows the matching page itself.
        tabs[0].setToggleState (true, juce::dontSendNotification);
    }

    void MainView::buildSourceChips()
    {
        struct Family { const char* letter; tvl::ModSource first; int count; };
        // Makes 16 chips in the order L1 to L8, E1 to E4, M1 to M4. The gaps in resized rely on
        // this order and on the counts 8 and 4.
        for (const auto& family : { Family { "L", tvl::ModSource::lfo1, 8 },
                                    Family { "E", tvl::ModSource::env1, 4 },
                                    Family { "M", tvl::ModSource::macro1, 4 } })
            for (int n = 0; n < family.count; ++n)
                sourceChips.push_back (std::make_unique<SourceChip> (sourceAfter (family.first, n), family.letter + juce::String (n + 1)));

        for (auto& chip : sourceChips)
            addAndMakeVisible (*chip);
    }

    void MainView::buildOscPage()
    {
        addChildComponent (oscPage);
        pages[0] = &oscPage;
        oscPage.setVisible (true);
        oscPage.onEditTable = [this] (int osc) { openTableEditor (osc); };
    }

    void MainView::buildPresetBar()
    {
        addAndMakeVisible (presetBar);
        // The preset bar and the panels only report what was asked for; the view acts on it, since
        // these actions involve the processor, the browser and the covered pages together.
        presetBar.onBrowse = [this] { toggleBrowser(); };
        presetBar.onStep = [this] (int direction) { stepPreset (direction); };
        presetBar.onSave = [this] { showSaveDialog(); };
        presetBar.onGenerate = [this] (const juce::String& genre, const juce::String& category) { generatePresetFor (genre, category); };
        browser.onClose = [this] { closeBrowser(); };
        tableEditor.onClose = [this] { closeTableEditor(); };
    }

    void MainView::buildCompareAndHistoryButtons()
    {
        aButton.setButtonText ("A");
        aButton.setTooltip (abTooltip);
        aButton.onClick = [this] { selectAbSlot (0); };
        addAndMakeVisible (aButton);

        bButton.setButtonText ("B");
        bButton.setTooltip (abTooltip);
        bButton.onClick = [this] { selectAbSlot (1); };
        addAndMakeVisible (bButton);

        copyButton.setButtonText ("Copy");
        copyButton.setTooltip ("Copy this version into the other slot");
        copyButton.onClick = [this] { copyToOtherAbSlot(); };
        undoButton.setButtonText ("Undo");
        undoButton.onClick = [this] { undoStep (apvts, processor.undoManager); };
        redoButton.setButtonText ("Redo");
        redoButton.onClick = [this] { redoStep (apvts, processor.undoManager); };
        addAndMakeVisible (copyButton);
        addAndMakeVisible (undoButton);
        addAndMakeVisible (redoButton);

        // The active slot is read from the processor, so a newly built view marks the right button
        // even when B is in use.
        showActiveAbSlot (processor, aButton, bButton);
    }

    void MainView::buildMasterAndGlide()
    {
        masterKnob = std::make_unique<Knob> (apvts, tvl::GlobalParam::master, "Master");
        glideKnob = std::make_unique<Knob> (apvts, tvl::GlobalParam::glide, "Glide");
        // Joins these two to the knobs that timerCallback hands to refreshModulation, so they are
        // refreshed along with the others in allKnobs.
        allKnobs.push_back (masterKnob.get());
        allKnobs.push_back (glideKnob.get());
        addAndMakeVisible (*masterKnob);
        addAndMakeVisible (*glideKnob);
    }

    void MainView::buildVoiceModeBox()
    {
        // Items before the attachment, one per choice with id = index + 1: the attachment maps
        // choices to items by position.
        const auto& choices = tvl::paramSpecs()[(size_t) voiceModeIndex].choices;
        for (size_t i = 0; i < choices.size(); ++i)
            voiceModeBox.addItem (juce::String::fromUTF8 (choices[i].label.c_str()), (int) i + 1);

        // Declared through the same index as the items above, so the box shows the choices of the
        // parameter it controls.
        voiceModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            apvts, paramIdOf (voiceModeIndex), voiceModeBox);
        voiceModeBox.setTooltip ("Poly: chords. Mono: one note, retriggers. Legato: one note, slides without retriggering");
        addAndMakeVisible (voiceModeBox);
    }

    void MainView::bufferWidgetsOverHeader()
    {
        // The header animates under these; from cached images each of its frames composes them
        // rather than drawing their glowing strokes and texts again.
        for (auto* widget : std::initializer_list<juce::Component*> { &presetBar, &aButton, &bButton, &copyButton, &undoButton,
                                                                      &redoButton, &voiceModeBox, masterKnob.get(), glideKnob.get() })
            widget->setBufferedToImage (true);
    }

    void MainView::resized()
    {
        header.setBounds (0, 0, 1200, 64);
        presetBar.setBounds (262, 8, 498, 50);
        oscPage.setBounds (16, 104, 1168, 520);
        modPage.setBounds (16, 104, 1168, 520);
        fxPage.setBounds (16, 104, 1168, 520);
        browser.setBounds (16, 104, 1168, 624);
        tableEditor.setBounds (16, 104, 1168, 520);
        aButton.setBounds (768, 20, 28, 26);
        bButton.setBounds (798, 20, 28, 26);
        copyButton.setBounds (828, 20, 42, 26);
        undoButton.setBounds (876, 20, 44, 26);
        redoButton.setBounds (922, 20, 44, 26);
        voiceModeBox.setBounds (972, 21, 74, 24);
        glideKnob->setBounds (1050, 2, 62, 62);
        masterKnob->setBounds (1114, 2, 68, 62);
        matrixView.setBounds (16, 104, 1168, 520);
        visualizer.setBounds (16, 632, 1168, 96);
        keyboard.setBounds (16, 736, 1168, 92);

        // A tab is 84 wide in steps of 90, which leaves gaps of 6; the fifth spans x 376 to 460.
        for (int i = 0; i < (int) tabs.size(); ++i)
            tabs[(size_t) i].setBounds (16 + 90 * i, 70, 84, 28);

        // The envelope chips stand 8 pixels apart from the LFOs, the macros 8 more.
        for (int i = 0; i < (int) sourceChips.size(); ++i)
            sourceChips[(size_t) i]->setBounds (560 + 38 * i + (i >= 8 ? 8 : 0) + (i >= 12 ? 8 : 0), 73, 35, 22);

        dragOverlay.setBounds (getLocalBounds());
        arpPage.setBounds (16, 104, 1168, 520);

        // The kept picture belongs to the old size; the next paint draws it anew.
        background.clear();
    }

    void MainView::paint (juce::Graphics& g)
    {
        // The cache is keyed by the physical pixel scale as well as the size, so moving to a
        // display with another scale redraws it sharply.
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto width = (float) getWidth(), height = (float) getHeight();

        // The first layer is opaque, so an opaque image holds the same pixels and is
        // copied to the screen without blending (measured three times faster at scale 2).
        if (! background.isMadeFor (width, height, scale))
            background.draw (width, height, scale, juce::Image::RGB,
                             [width, height] (juce::Graphics& cache) { paintMainBackground (cache, width, height); });

        background.blend (g);
    }

    void MainView::paintOverChildren (juce::Graphics& g)
    {
        const auto clip = g.getClipBounds();
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x21));
        // Rounds the clip's top down to a multiple of 3, so the lines stay put whichever part is
        // repainted: a clip from y 100 starts its band at 99 and the first line seen is at 102.
        // The row at 99 lies outside the clip and draws nothing.
        fillScanLines (g, clip.withTop (clip.getY() / 3 * 3));
    }

    void MainView::timerCallback()
    {
        // One pass per tick over all registered knobs, with the source the drag overlay currently
        // highlights and the freshly read routings.
        refreshModulation (allKnobs, processor.feed(), dragOverlay.getHighlightSource(), routings.refresh());
        if (matrixView.isVisible())
            matrixView.refreshSlotNumbers();
        keyboard.refreshHeldNotes();

        auto& history = processor.undoManager;
        // The undo history is polled rather than listened to, so the buttons follow a change at
        // the next tick, whatever caused it.
        undoButton.setEnabled (history.canUndo());
        redoButton.setEnabled (history.canRedo());

        // A held button means a gesture is running; the release already flushed the tree's
        // pending changes (GestureEndFlush), so cutting here keeps the whole gesture in one step.
        if (! juce::Desktop::getInstance().getMainMouseSource().isDragging())
            history.beginNewTransaction();
    }

    void MainView::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        refreshPresetInfo();

        // The wavetable editor was opened on the sound before this change, so it is closed, which
        // also brings the page under it back.
        if (tableEditor.isVisible())
            closeTableEditor();
    }

    void MainView::refreshPresetInfo()
    {
        const auto info = processor.presetInfo();
        const auto& macroKnobs = modPage.getMacroKnobs();

        for (int k = 0; k < (int) macroKnobs.size(); ++k)
        {
            const auto name = info.macroNames[k];   // out of range reads as empty
            // An unnamed macro falls back to its number counted from one, so k = 0 reads "Macro
            // 1".
            const auto caption = name.isNotEmpty() ? name : "Macro " + juce::String (k + 1);
            auto& knob = *macroKnobs[(size_t) k];

            // Repaints only the knobs whose caption really changed.
            if (knob.label != caption)
            {
                knob.label = caption;
                knob.repaint();
            }
        }
    }

    void MainView::showPage (int page)
    {
        // In a radio group the tab being switched off gets a click too. Without this check its
        // callback would also run and could put the old page back.
        if (! tabs[(size_t) page].getToggleState())
            return;

        visiblePage = page;
        // Choosing a tab closes the wavetable editor but not the browser; with the browser open
        // the new page is only remembered in visiblePage and appears once the browser closes.
        tableEditor.setVisible (false);
        showWhatIsUncovered();
    }

    void MainView::showWhatIsUncovered()
    {
        // What lies under the browser or the wavetable editor is hidden, so its live displays
        // stop repainting there: each of their repaints also repainted the cover over them.
        const bool pageCovered = browser.isVisible() || tableEditor.isVisible();

        for (int i = 0; i < (int) pages.size(); ++i)
            if (auto* page = pages[(size_t) i])
                page->setVisible (i == visiblePage && ! pageCovered);

        // Only the browser reaches this far down (y 104 to 728); the wavetable editor ends at 624,
        // above the visualizer at 632.
        visualizer.setVisible (! browser.isVisible());
    }

    void MainView::toggleBrowser()
    {
        if (browser.isVisible())
        {
            closeBrowser();
            return;
        }

        // Categories and list are brought up to date before the browser is shown.
        browser.rebuildCategories();
        browser.refilter();
        browser.setVisible (true);
        // Passing true also asks for the keyboard focus, which only a showing component can take,
        // so setVisible has to come first.
        browser.toFront (true);
        showWhatIsUncovered();
    }

    void MainView::stepPreset (int direction)
    {
        // Steps within the browser's filtered list, so the last filter still applies while the
        // browser is closed.
        processor.loadPreset (stepTarget (browser.getFiltered(), processor.currentPresetIndex, direction));
    }

    void MainView::showSaveDialog()
    {
        // The dialog's answer may come after this view has been deleted, as when the editor is
        // closed meanwhile. The safe pointer detects that, and the raw this is used only after the
        // check.
        launchSaveDialog (processor.presetInfo(), [this, safeThis = SafePointer<MainView> (this)] (const SaveRequest& request)
        {
            if (safeThis == nullptr)
                return;

            if (const auto saved = saveUserPreset (processor, request); saved.outcome == SaveOutcome::failed)
                showSaveFailedMessage (saved.failure);

            // Refreshed even while the browser is hidden, since stepPreset reads its filtered
            // list.
            browser.rebuildCategories();
            browser.refilter();
        });
    }

    void MainView::generatePresetFor (const juce::String& genre, const juce::String& category)
    {
        // nextInt covers the whole signed range, and the cast wraps negative values into large
        // seeds: -1 becomes 4294967295.
        generateAndLoad (processor, genre, category, (std::uint32_t) juce::Random::getSystemRandom().nextInt());
    }

    void MainView::selectAbSlot (int slot)
    {
        processor.selectAbSlot (slot);
        // Runs after the processor has switched, because the buttons are marked from its state.
        showActiveAbSlot (processor, aButton, bButton);
    }

    void MainView::copyToOtherAbSlot()
    {
        processor.copyToOtherAbSlot();
    }

    void MainView::openTableEditor (int osc)
    {
        tableEditor.setVisible (true);
        tableEditor.open (osc);
        tableEditor.toFront (true);
        // Needs the editor to be visible already, as it hides the page from that flag.
        showWhatIsUncovered();
    }

    void MainView::closeBrowser()
    {
        browser.setVisible (false);
        showWhatIsUncovered();
        processor.stopPreview();
        // The browser took the focus when it opened; this returns the computer keys to the
        // on-screen keyboard.
        keyboard.grabKeyboardFocus();
    }

    void MainView::closeTableEditor()
    {
        tableEditor.setVisible (false);
        // Reads the flag just cleared and shows the page of the selected tab again.
        showWhatIsUncovered();
    }
}
