/*
 * Paints the chord panel and turns presses on its pads into a preview note. Settings are read
 * afresh from the raw parameter values and held notes from the processor's feed; the tick compares
 * them with lastShown to decide on a repaint, and paint picks one of two faces by the mode. A
 * press in In Key first switches chord memory on, then presses the pad's trigger note, which
 * mouseUp or the destructor releases. Hit tests and painting both take their pad rectangles from
 * padBounds, so they must change together.
 */
#include "ui/views/pages/ChordView.h"

#include "params/ChordNames.h"
#include "params/Chords.h"
#include "processor/PluginProcessor.h"
#include "ui/views/pages/ChordKeyboard.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"

#include <algorithm>

namespace ui
{
    namespace
    {
        constexpr int numPads = 7;
        constexpr float padTop = 34.0f, padHeight = 110.0f, padGap = 6.0f;
        constexpr float previewVelocity = 0.85f;
        constexpr int whiteKeys[numPads] = { 0, 2, 4, 5, 7, 9, 11 };   // pad i plays white key i from C
        // In the order of whiteKeys, so the key named on a pad is the one whose note it plays.
        const char* const keys[numPads] = { "C", "D", "E", "F", "G", "A", "B" };

        const tvl::ParamSpec& chordSpec (int member) { return tvl::paramSpecs()[(size_t) tvl::chordParam (member)]; }

        /** The display label of choice of a chord choice parameter, clamped to its choices. */
        juce::String choiceLabel (int member, int choice)
        {
            const auto& choices = chordSpec (member).choices;
            return juce::String::fromUTF8 (choices[(size_t) juce::jlimit (0, (int) choices.size() - 1, choice)].label.c_str());
        }

        // Sharps, without an octave number: 61 gives "C#", and so does 73.
        juce::String pitchName (int note) { return juce::MidiMessage::getMidiNoteName (note, true, false, 4); }

        float padWidth (float viewWidth) noexcept
        {
            // The side margins take 24 pixels and the six gaps 36, so a view 480 wide gives pads
            // of 60. Below 60 the result is negative, which padAt relies on to find no pad.
            return (juce::jmax (viewWidth - 24.0f, 0.0f) - 6.0f * padGap) / (float) numPads;
        }

        void drawFooter (juce::Graphics& g, float w, float h, const juce::String& text)
        {
            g.setColour (colours::dim);
            drawSpacedText (g, text, { 12.0f, h - 22.0f, juce::jmax (w - 24.0f, 0.0f), 16.0f }, juce::Justification::centredLeft, 8.5f, 0.12f, false);
        }
    }

    ChordView::ChordView (TonvaleProcessor& p)
        : processor (p),
          chordOn (*p.apvts.getParameter (paramIdOf (tvl::chordParam (tvl::ChordParam::on)))),
          previewKey (p.keyboardState)
    {
        // Must come before shownNow, which loads through these pointers. Keeping them spares each
        // tick the lookup by parameter id.
        for (int member = 0; member < tvl::ChordParam::count; ++member)
            chordValues[(size_t) member] = p.apvts.getRawParameterValue (paramIdOf (tvl::chordParam (member)));

        // Starting from the present state keeps the first tick from repainting when nothing has
        // changed.
        lastShown = shownNow();
    }

    ChordView::~ChordView()
    {
        releasePad();
    }

    juce::Rectangle<float> ChordView::padBounds (int pad, float viewWidth) noexcept
    {
        const float w = padWidth (viewWidth);
        return { 12.0f + (float) pad * (w + padGap), padTop, w, padHeight };
    }

    int ChordView::padAt (juce::Point<float> p, float viewWidth) noexcept
    {
        if (p.y < padTop || p.y >= padTop + padHeight)
            return -1;

        // A point in a gap belongs to no pad: in a view 480 wide pad 0 ends at x = 72 and pad 1
        // starts at 78, so x = 74 gives -1.
        for (int pad = 0; pad < numPads; ++pad)
        {
            const auto bounds = padBounds (pad, viewWidth);

            if (p.x >= bounds.getX() && p.x < bounds.getRight())
                return pad;
        }

        return -1;
    }

    int ChordView::padNote (int pad, int key, int scale, bool white) noexcept
    {
        pad = juce::jlimit (0, numPads - 1, pad);

        if (white)
            return 60 + whiteKeys[pad];

        // The scale needs an interval for each of the seven pads. With key 2 and an interval of 7
        // at pad 4 the note is 48 + 2 + 7 = 57; with white keys on, the same pad gives 67 whatever
        // the key.
        return 48 + key + tvl::scaleIntervals (scale)[(size_t) pad];
    }

    std::array<bool, 7> ChordView::padsLitBy (const std::bitset<128>& held, int key, int scale, int chordSize)
    {
        std::array<bool, numPads> lit {};

        if (held.none())
            return lit;

        // Folding the notes to pitch classes makes octave and inversion irrelevant. Extra held
        // notes do not unlight a pad, so several pads can be lit at once.
        std::bitset<12> heldPitches;
        for (int note = 0; note < 128; ++note)
            if (held[(size_t) note])
                heldPitches.set ((size_t) (note % 12));

        for (int pad = 0; pad < numPads; ++pad)
        {
            const int root = tvl::degreeRootPc (key, scale, pad);
            bool all = heldPitches[(size_t) root];

            // The sum can pass the octave, so it wraps: root 9 with interval 7 is 16, pitch class
            // 4. One missing tone leaves the pad dark.
            for (int interval : tvl::degreeChord (scale, pad, (tvl::ChordSize) chordSize))
                all = all && heldPitches[(size_t) ((root + interval) % 12)];

            lit[(size_t) pad] = all;
        }

        return lit;
    }

    std::vector<int> ChordView::shapeNotes (int type, int spread)
    {
        const auto& intervals = tvl::chordIntervals (type);
        std::vector<int> notes;

        // Tones with odd k are raised, so the notes need not ascend: intervals 0, 4, 7, 11 with
        // spread 1 give 60, 76, 67, 83.
        for (size_t k = 0; k < intervals.size(); ++k)
            notes.push_back (60 + intervals[k] + (k % 2 == 1 ? 12 * spread : 0));

        return notes;
    }

    juce::String ChordView::shapeTitle (int type, int spread)
    {
        juce::String names;
        for (int note : shapeNotes (type, spread))
            names << pitchName (note) << "  ";

        // The trim drops the two spaces left after the last name. Names follow the order of
        // shapeNotes, not pitch, and do not show the spread's octaves.
        return choiceLabel (tvl::ChordParam::type, type) + " on C   " + names.trim();
    }

    ChordView::Settings ChordView::readSettings() const noexcept
    {
        // Each value is loaded by itself, so a snapshot taken during a change can mix old and new
        // values; a later tick compares again and repaints.
        const auto value = [this] (int member) { return chordValues[(size_t) member]->load (std::memory_order_relaxed); };
        using P = tvl::ChordParam;

        // The values fill Settings by position. Reordering its int fields without this list would
        // swap settings with no compile error.
        return { value (P::on) > 0.5f,
                 (int) value (P::mode), (int) value (P::key), (int) value (P::scale),
                 (int) value (P::size), (int) value (P::type), (int) value (P::spread),
                 value (P::white) > 0.5f };
    }

    std::bitset<128> ChordView::readHeldNotes() const noexcept
    {
        return processor.feed().heldNotes().asSet();
    }

    // Outside In Key held stays empty, so playing notes there compares equal and causes no
    // repaint.
    ChordView::Shown ChordView::shownNow() const noexcept
    {
        Shown now { readSettings(), {} };

        // The Fixed Shape face shows no held notes.
        if (now.settings.mode == (int) tvl::ChordMode::in_key)
            now.held = readHeldNotes();

        return now;
    }

    void ChordView::timerCallback()
    {
        // One snapshot serves both the comparison and lastShown. With a second read, a change
        // arriving in between would be stored without ever being compared.
        const auto now = shownNow();

        if (now == lastShown)
            return;

        lastShown = now;
        repaint();
    }

    void ChordView::mouseMove (const juce::MouseEvent& e)
    {
        const bool inKey = readSettings().mode == (int) tvl::ChordMode::in_key;
        // Fixed Shape has no pads, so -1 there also clears a hover left over from In Key.
        const int pad = inKey ? padAt (e.position, (float) getWidth()) : -1;
        setMouseCursor (pad >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

        // Moves within one pad need no repaint.
        if (pad != hoverPad)
        {
            hoverPad = pad;
            repaint();
        }
    }

    void ChordView::mouseExit (const juce::MouseEvent&)
    {
        hoverPad = -1;
        repaint();
    }

    void ChordView::mouseDown (const juce::MouseEvent& e)
    {
        const auto settings = readSettings();

        if (settings.mode != (int) tvl::ChordMode::in_key)
            return;

        const int pad = padAt (e.position, (float) getWidth());

        if (pad < 0)
            return;

        // Chord memory stays on after the preview: the click asked for chords.
        if (! settings.on)
        {
            // The begin and end calls let the host record the switch as one user edit. The
            // parameter takes a normalised value, hence convertTo0to1. This comes before the key
            // press so that the note follows the switch.
            chordOn.beginChangeGesture();
            chordOn.setValueNotifyingHost (chordOn.convertTo0to1 (1.0f));
            chordOn.endChangeGesture();
        }

        pressedPad = pad;
        // settings was read before the switch, but padNote does not use the on state, so it still
        // holds.
        previewKey.press (padNote (pad, settings.key, settings.scale, settings.white), previewVelocity);
        repaint();
    }

    void ChordView::mouseUp (const juce::MouseEvent&)
    {
        // Neither the mode nor the pointer's position is checked: a pad pressed in In Key is
        // released even if the mode changed or the mouse left it meanwhile.
        releasePad();
        repaint();
    }

    // Leaves the repaint to mouseUp, since the destructor calls this too.
    void ChordView::releasePad()
    {
        previewKey.release();
        pressedPad = -1;
    }

    void ChordView::paint (juce::Graphics& g)
    {
        const auto area = getLocalBounds().toFloat();
        drawDisplayFrame (g, area);
        // Both the choice of face and its drawing use this one snapshot, so title, pads and
        // keyboard agree within a frame.
        const auto settings = readSettings();

        if (settings.mode == (int) tvl::ChordMode::in_key)
            paintInKey (g, area, settings);
        else
            paintFixedShape (g, area, settings);
    }

    void ChordView::paintFixedShape (juce::Graphics& g, juce::Rectangle<float> area, const Settings& s)
    {
        const float w = area.getWidth(), h = area.getHeight();
        const auto notes = shapeNotes (s.type, s.spread);

        g.setColour (s.on ? colours::text : colours::dim);
        drawSpacedText (g, shapeTitle (s.type, s.spread), { 12.0f, 6.0f, juce::jmax (w - 24.0f, 0.0f), 18.0f },
                        juce::Justification::centredLeft, 10.0f, 0.15f, true);

        // Tones above the drawn range (spread 2) are named in the title only.
        constexpr int firstNote = 60;
        KeyMarks marks {};
        for (int note : notes)
            if (juce::isPositiveAndBelow (note - firstNote, (int) marks.size()))
                marks[(size_t) (note - firstNote)] = KeyMark::lit;

        // The keys end 26 pixels above the view's bottom, clear of the footer that starts at 22.
        // At h = 140 they are 80 high; from h = 170 they stay at 110, and at 60 or less they
        // vanish.
        drawChordKeyboard (g, w, firstNote, 34.0f, juce::jlimit (0.0f, 110.0f, h - 60.0f), s.on, marks);
        drawFooter (g, w, h, "Every key you press plays this same shape");
    }

    void ChordView::paintInKey (juce::Graphics& g, juce::Rectangle<float> area, const Settings& s)
    {
        const float w = area.getWidth(), h = area.getHeight();
        // Read once, so the lit pads and the lit keys come from the same notes.
        const auto held = readHeldNotes();
        const auto lit = padsLitBy (held, s.key, s.scale, s.size);

        g.setColour (s.on ? colours::text : colours::dim);
        drawSpacedText (g, "Chords in " + choiceLabel (tvl::ChordParam::key, s.key) + " " + choiceLabel (tvl::ChordParam::scale, s.scale),
                        { 12.0f, 6.0f, juce::jmax (w - 24.0f, 0.0f), 14.0f }, juce::Justification::centredLeft, 9.5f, 0.2f, true);

        for (int k = 0; k < numPads; ++k)
        {
            const auto pad = padBounds (k, w);
            const auto chord = tvl::degreeChord (s.scale, k, (tvl::ChordSize) s.size);
            const int root = tvl::degreeRootPc (s.key, s.scale, k);
            // The pressed pad lights at once, without waiting for its chord to appear among the
            // held notes.
            const bool isLit = lit[(size_t) k] || k == pressedPad;

            g.setColour (isLit ? colours::violet.withAlpha ((juce::uint8) 0x73)
                               : juce::Colours::white.withAlpha ((juce::uint8) (k == hoverPad ? 0x17 : 0x0A)));
            g.fillRoundedRectangle (pad, 8.0f);

            g.setColour ((isLit ? colours::violet.brighter (0.6f) : colours::violet).withAlpha ((juce::uint8) (s.on ? 0xCC : 0x59)));
            // Inset by half a pixel to keep the stroke on the fill's edge. 34.5 and 109 follow
            // from padTop and padHeight and must change with them.
            g.drawRoundedRectangle ({ pad.getX() + 0.5f, 34.5f, juce::jmax (pad.getWidth() - 1.0f, 0.0f), 109.0f }, 8.0f, isLit ? 1.6f : 0.8f);

            g.setColour (s.on ? colours::dim.brighter (0.4f) : colours::dim);
            g.setFont (mono (10.0f));
            g.drawText (juce::String::fromUTF8 (tvl::romanNumeral (k, chord).c_str()), pad.withHeight (24.0f), juce::Justification::centred, false);

            g.setColour (s.on ? juce::Colours::white : colours::dim);
            // Pads fall below 52 pixels when the view is narrower than 424.
            g.setFont (font (pad.getWidth() < 52.0f ? 13.0f : 15.0f, true));
            const juce::Rectangle<float> nameArea (pad.getX() + 3.0f, padTop, juce::jmax (pad.getWidth() - 6.0f, 0.0f), padHeight);
            g.drawFittedText (juce::String::fromUTF8 (tvl::chordName (root, chord).c_str()), nameArea.toNearestInt(),
                              juce::Justification::centred, 1, 0.7f);

            if (s.white)
            {
                g.setColour (colours::dim);
                g.setFont (mono (9.0f));
                // 122 + 22 = 144 is the pad's bottom edge, so this label too depends on padTop and
                // padHeight.
                g.drawText (juce::String ("key ") + keys[k], juce::Rectangle<float> (pad.getX(), 122.0f, pad.getWidth(), 22.0f),
                            juce::Justification::centred, false);
            }
        }

        g.setColour (colours::dim);
        drawSpacedText (g, "Notes in the key", { 12.0f, 160.0f, juce::jmax (w - 24.0f, 0.0f), 14.0f }, juce::Justification::centredLeft, 8.5f, 0.2f, true);

        constexpr int firstNote = 48;
        const auto& scale = tvl::scaleIntervals (s.scale);
        KeyMarks marks {};

        for (int k = 0; k < (int) marks.size(); ++k)
        {
            const int note = firstNote + k;
            // The note's semitones above the key. The extra + 12 is for negative differences, as %
            // keeps the sign: note 48 with key 2 gives -2, then 10.
            const int degreeOffset = (((note % 12) - s.key) % 12 + 12) % 12;

            // A held note wins over the scale mark, so notes outside the scale light too. Held
            // notes outside 48 to 83 have no key here but still count for the pads.
            if (held[(size_t) note])
                marks[(size_t) k] = KeyMark::lit;
            else if (std::find (scale.begin(), scale.end(), degreeOffset) != scale.end())
                marks[(size_t) k] = KeyMark::inScale;
        }

        // Leaves 30 pixels below the keys for the footer: h = 260 gives 52, and from h = 304 the
        // height stays at 96.
        drawChordKeyboard (g, w, firstNote, 178.0f, juce::jlimit (0.0f, 96.0f, juce::jmax (h - 178.0f, 0.0f) - 30.0f), s.on, marks);

        // The off state is tested first, so its hint shows whatever the white keys setting.
        drawFooter (g, w, h, ! s.on ? "Click a chord, or switch on and play your keys"
                           : s.white ? "White keys only: C plays chord 1, D chord 2..."
                                     : "Every key plays its chord in the key");
    }
}
