/*
 * Runs the wavetable editing panel and carries each change from its own copy of the table to the
 * processor. Button edits pass through editTable, which commits only when the edit returns true;
 * commit limits the frame index, hands the table over and refreshes the views through selectFrame.
 * The child views hold a reference to the editor, through which they reach that table. The opening
 * counter, raised by open and by each hide, ties menu and dialog answers to the session that asked
 * for them. The editor has to be visible before open is called, because commit ignores a hidden
 * one.
 */
#include "ui/views/WavetableEditor.h"

#include "engine/wavetable/WavetableEditing.h"
#include "engine/wavetable/WavetableImport.h"
#include "processor/PluginProcessor.h"
#include "ui/views/FrameOperations.h"
#include "ui/views/WavetableExport.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/NeonAlertWindow.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    // The views are constructed before later members such as table; this works because their
    // constructors only store the reference.
    WavetableEditor::WavetableEditor (TonvaleProcessor& p)
        : strip (*this), wave (*this), harmonics (*this), processor (p)
    {
        addAndMakeVisible (strip);
        addAndMakeVisible (wave);
        addAndMakeVisible (harmonics);

        // The order of these calls fixes each button's index: resized stacks them by it, and morph
        // anchors its menu to buttons[5], so "Morph Fill" has to stay sixth.
        addButton ("Import", [this] { importFile(); }, "Load a WAV/AIFF/FLAC: wavetables, single cycles or any sample");
        addButton ("Export", [this] { exportFile(); }, "Save as a 2048-sample-per-frame WAV");
        addButton ("Add", [this] { addFrame (false); }, "Insert a new sine frame after this one");
        addButton ("Duplicate", [this] { addFrame (true); }, "Duplicate this frame");
        addButton ("Delete", [this] { editTable ([this] { return frames::deleteFrame (table, currentFrame); }); }, "Delete this frame");
        addButton ("Morph Fill", [this] { morph(); }, "Rebuild the table as a smooth morph from the first frame to the last");
        addButton ("Normalise", [this] { editTable ([this] { tvl::wtimport::normalise (table); return true; }); },
                   "Remove DC and bring the peak to full scale");
        addButton ("Smooth", [this] { editTable ([this] { tvl::wtimport::smooth (table.frames[(size_t) currentFrame], 0.3f); return true; }); },
                   "Soften the current frame");
        addButton ("Reset", [this] { editTable ([this] { table.frames[(size_t) currentFrame] = frames::sine(); return true; }); },
                   "Reset this frame to a sine");
        // onClose is looked up at the click, so the owner can set it after construction; while it
        // is empty the button does nothing.
        addButton ("Close", [this] { if (onClose) onClose(); }, "Back to the oscillators");
    }

    WavetableEditor::~WavetableEditor() = default;

    void WavetableEditor::addButton (const juce::String& label, std::function<void()> action, const juce::String& tooltip)
    {
        // The vector owns the button. Each one lives on the heap, so the component pointers held
        // by the parent stay valid when the vector grows.
        auto& button = *buttons.emplace_back (std::make_unique<juce::TextButton> (label));
        button.onClick = std::move (action);
        button.setTooltip (tooltip);
        addAndMakeVisible (button);
    }

    void WavetableEditor::resized()
    {
        const int w = getWidth(), h = getHeight();
        strip.setBounds (12, 40, 150, h - 52);
        // The views end at w - 160, 14 pixels left of the buttons. With h = 500 the wave is (1500
        // - 300) / 5 = 240 high and ends at 302; the harmonics then run from 310 to 472. They end
        // 28 above the bottom, which leaves room for the hint that starts at h - 22.
        wave.setBounds (180, 62, w - 340, (3 * h - 300) / 5);
        harmonics.setBounds (180, wave.getBottom() + 8, wave.getWidth(), h - wave.getBottom() - 36);

        // Rows are 32 apart and 26 high, so the tenth button ends at 40 + 288 + 26 = 354; a lower
        // panel would cut it off.
        for (int i = 0; i < (int) buttons.size(); ++i)
            buttons[(size_t) i]->setBounds (w - 146, 40 + 32 * i, 132, 26);

        panel.clear();
    }

    // The result is cached, so only things that depend on nothing but the size belong here.
    // Whatever follows the table, the frame or the oscillator has to be drawn in paint.
    void WavetableEditor::paintPanel (juce::Graphics& g) const
    {
        const auto bounds = getLocalBounds().toFloat();

        g.setColour (colours::bg.withAlpha ((juce::uint8) 0xF0));
        g.fillRoundedRectangle (bounds, 10.0f);
        glassPanel (g, bounds, colours::cyan);

        g.setColour (colours::dim);
        drawSpacedText (g, "Draw on the wave. Drag harmonic bars. Drop a WAV on the oscillator display to import.",
                        { 180.0f, bounds.getHeight() - 22.0f, 700.0f, 14.0f }, juce::Justification::centredLeft, 8.5f, 0.15f, false);
    }

    void WavetableEditor::paint (juce::Graphics& g)
    {
        // Every stroke on the wave repaints the editor under it, so its gradient panel is drawn
        // once per pixel scale and then copied (measured 29 -> 15 ms for a whole paint at scale 2).
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto width = (float) getWidth(), height = (float) getHeight();

        if (! panel.isMadeFor (width, height, scale))
            panel.draw (width, height, scale, juce::Image::ARGB, [this] (juce::Graphics& cache) { paintPanel (cache); });

        panel.blend (g);

        g.setColour (colours::text);
        // Oscillators 0, 1 and 2 appear as A, B and C.
        drawSpacedText (g, "Wavetable Editor  -  Osc " + juce::String::charToString ((juce::juce_wchar) ('A' + osc)),
                        { 18.0f, 10.0f, 400.0f, 22.0f }, juce::Justification::centredLeft, 13.0f, 0.3f, true);

        g.setColour (colours::cyan);
        g.setFont (mono (11.0f));
        g.drawText (statusText(), juce::Rectangle<float> (180.0f, 40.0f, 500.0f, 18.0f), juce::Justification::centredLeft, true);
    }

    juce::String WavetableEditor::statusText() const
    {
        // The name is stored as UTF-8 and has to be decoded as such. Frames are counted from 1 for
        // the user: index 0 of 8 reads "frame 1 / 8".
        return juce::String::fromUTF8 (table.name.c_str()) + "   frame " + juce::String (currentFrame + 1)
             + " / " + juce::String ((int) table.frames.size());
    }

    void WavetableEditor::visibilityChanged()
    {
        // Showing is not counted here, because open raises the counter itself.
        if (! isVisible())
            ++opening;
    }

    void WavetableEditor::open (int newOsc)
    {
        jassert (newOsc >= 0 && newOsc < 3);

        // Raised even when no hide came between, so that moving straight to another oscillator
        // also cuts off answers meant for the previous one.
        ++opening;
        osc = newOsc;
        // osc has to be set first, since both the user table and the playing table are looked up
        // by it.
        table = frames::tableToEdit (processor.userTables[(size_t) osc], processor.feed().tableFor (osc));
        currentFrame = 0;
        commit();
    }

    void WavetableEditor::commit()
    {
        // A gesture that outlives the editor (a preset load closed it under the mouse) must not
        // put its stale copy over the loaded table.
        if (! isVisible())
            return;

        // An edit may have shortened the table: with 4 frames left, index 4 becomes 3. The table
        // must hold at least one frame, or the upper limit would be -1.
        currentFrame = juce::jlimit (0, (int) table.frames.size() - 1, currentFrame);
        processor.setUserTable (osc, table);
        selectFrame (currentFrame);
    }

    void WavetableEditor::selectFrame (int frame)
    {
        currentFrame = juce::jlimit (0, (int) table.frames.size() - 1, frame);
        // The bars are measured anew from the samples, so after a harmonics drag they show what
        // the rebuilt frame contains. Passing the current size keeps their number at 64.
        harmonics.bars = tvl::wtimport::harmonics (table.frames[(size_t) currentFrame], (int) harmonics.bars.size());
        repaint();
    }

    void WavetableEditor::editTable (const std::function<bool()>& edit)
    {
        // The edit runs at once on the local table; a false result leaves the processor and the
        // views as they were.
        if (edit())
            commit();
    }

    void WavetableEditor::addFrame (bool duplicate)
    {
        editTable ([this, duplicate] { return frames::addFrame (table, currentFrame, duplicate); });
    }

    // Two checks guard fn: the SafePointer covers a deleted editor and has to be tested first, the
    // counter covers one that was hidden or reopened. A handler made at opening 3 does nothing
    // once a hide has made it 4. type_identity_t keeps fn out of deduction, so a lambda converts,
    // but callers must name Args, as in whileOpen<int>.
    template <typename... Args>
    std::function<void (Args...)> WavetableEditor::whileOpen (std::type_identity_t<std::function<void (WavetableEditor&, Args...)>> fn)
    {
        return [safe = juce::Component::SafePointer<WavetableEditor> (this), made = opening, fn = std::move (fn)] (Args... args)
        {
            if (safe != nullptr && safe->opening == made)
                fn (*safe, args...);
        };
    }

    std::function<void (int)> WavetableEditor::morphFillHandler()
    {
        // result is the chosen item's id, or 0 when the menu is dismissed; morphFill's return
        // value decides whether anything is committed.
        return whileOpen<int> ([] (WavetableEditor& e, int result)
        {
            e.editTable ([&e, result] { return frames::morphFill (e.table, e.currentFrame, result); });
        });
    }

    void WavetableEditor::morph()
    {
        auto menu = frames::morphFillMenu();
        // The menu opens in a window of its own and would not inherit the editor's look.
        menu.setLookAndFeel (&getLookAndFeel());
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (buttons[5].get()), morphFillHandler());
    }

    std::function<void (const juce::File&)> WavetableEditor::importHandler()
    {
        return whileOpen<const juce::File&> ([target = osc] (WavetableEditor& e, const juce::File& file)
        {
            // A cancelled dialog yields the empty file.
            if (file == juce::File())
                return;

            juce::String message;

            // On failure the function returns before e.table is touched, so the editor keeps the
            // table it had.
            if (! e.processor.importWavetable (target, file, message))
            {
                e.showError ("Import failed", message);
                return;
            }

            // The import has stored the table and selected it already; applying it again would
            // only rebuild the same table.
            e.table = e.processor.userTables[(size_t) target];
            e.selectFrame (0);
        });
    }

    std::function<void (const juce::File&)> WavetableEditor::exportHandler()
    {
        // Writes the table as it stands when the answer arrives, not as it was when the dialog
        // opened.
        return whileOpen<const juce::File&> ([] (WavetableEditor& e, const juce::File& file)
        {
            if (file == juce::File())
                return;

            if (const auto written = exportWavetable (e.table, file); written.failed())
                e.showError ("Export failed", written.getErrorMessage());
        });
    }

    void WavetableEditor::importFile()
    {
        // The import also reads Ogg Vorbis, so the dialog offers it beside the others.
        chooser = std::make_unique<juce::FileChooser> ("Import wavetable or sample", juce::File(), "*.wav;*.aif;*.aiff;*.flac;*.ogg");
        // The chooser is a member because it has to live until the callback has run; assigning a
        // new one destroys the previous one.
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [done = importHandler()] (const juce::FileChooser& c) { done (c.getResult()); });
    }

    void WavetableEditor::exportFile()
    {
        chooser = std::make_unique<juce::FileChooser> ("Export wavetable", defaultExportFile (juce::String::fromUTF8 (table.name.c_str())), "*.wav");
        // The overwrite question is asked here because exportWavetable replaces an existing target
        // without asking.
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [done = exportHandler()] (const juce::FileChooser& c) { done (c.getResult()); });
    }

    void WavetableEditor::showError (const juce::String& title, const juce::String& message)
    {
        // The box sits on the desktop with a look of its own, so it survives the editor closing.
        showNeonMessage (juce::MessageBoxIconType::WarningIcon, title, message);
    }
}
