/*
 * Turns computer-key input into notes on the processor's keyboard state and paints a key lit when
 * that state or the engine holds its note. keyStateChanged() polls the mapped keys and passes
 * presses and releases to heldKeys; a press strikes at once, while a release waits until
 * endDueReleases(), called from there or by releaseTimer, sends the note off. Losing the focus or
 * being destroyed ends held notes without that wait. Drawing reads the heldByEngine snapshot,
 * which stays as it was until refreshHeldNotes() is called again.
 */
#include "ui/widgets/NeonKeyboard.h"

#include "processor/PluginProcessor.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/KeyRepeat.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        juce::KeyPress computerKey (int index) noexcept
        {
            // The zero text character matches whatever character an event carries. Because no
            // modifiers are given, a key reads as up while Shift, Ctrl or Alt is held.
            return { NeonKeyboard::computerKeys[index], juce::ModifierKeys(), 0 };
        }

        int numComputerKeys() noexcept
        {
            return (int) std::char_traits<char>::length (NeonKeyboard::computerKeys);
        }

        // The framework plays its computer keys at this velocity unless told otherwise.
        constexpr float computerKeyVelocity = 1.0f;
    }

    NeonKeyboard::NeonKeyboard (TonvaleProcessor& p)
        : juce::MidiKeyboardComponent (p.keyboardState, horizontalKeyboard),
          processor (p)
    {
        setColour (whiteNoteColourId, colours::bg);
        setColour (keySeparatorLineColourId, juce::Colours::transparentBlack);
        setColour (shadowColourId, juce::Colours::transparentBlack);
        setColour (textLabelColourId, colours::dim);
        setAvailableRange (lowestNote, highestNote);
        setKeyWidth (whiteKeyWidth);
        setScrollButtonsVisible (false);

        // The base's own key handling would end a note on every auto-repeated release.
        clearKeyMappings();
        // Set before the timer can start, since timerCallback() calls onDue without checking that
        // it holds anything.
        releaseTimer.onDue = [this] { endDueReleases(); };
        repeatHeldKeysAsPressesOnly();
    }

    NeonKeyboard::~NeonKeyboard()
    {
        // Sends note-offs through the processor's keyboard state, so the processor must outlive
        // this component.
        endNotes (heldKeys.takeAll());
    }

    bool NeonKeyboard::isHeldByEngine (int note) const noexcept
    {
        // The lower bound is tested before the cast, which would turn a negative note into a huge
        // index.
        return note >= 0 && note < (int) heldByEngine.size() && heldByEngine[(size_t) note];
    }

    void NeonKeyboard::refreshHeldNotes()
    {
        const auto held = processor.feed().heldNotes().asSet();
        // The exclusive or leaves the notes that started or ended since the last refresh: 60 and
        // 64 against 60 and 67 gives 64 and 67.
        const auto changed = held ^ heldByEngine;
        heldByEngine = held;

        if (changed.none())
            return;

        for (int note = lowestNote; note <= highestNote; ++note)
            if (changed[(size_t) note])
                repaint (getRectangleForKey (note).getSmallestIntegerContainer());
    }

    bool NeonKeyboard::keyStateChanged (bool)
    {
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        bool changed = false;

        for (int i = 0; i < numComputerKeys(); ++i)
        {
            // The index is the distance in semitones from the lowest note: D, at index 4, plays
            // 76.
            const auto note = computerKeysLowestNote + i;

            if (computerKey (i).isCurrentlyDown())
            {
                // A key that stays down is seen again whenever another key changes, so the note is
                // struck only when press() returns true.
                if (heldKeys.press (note))
                {
                    processor.keyboardState.noteOn (getMidiChannel(), note, computerKeyVelocity);
                    changed = true;
                }
            }
            else
            {
                // release() stands left of the || so that it runs for every key that is up; on the
                // right it would be skipped once changed is true.
                changed = heldKeys.release (note, nowMs) || changed;
            }
        }

        // Also arms the timer for a release recorded in the loop above.
        endDueReleases();
        return changed;
    }

    bool NeonKeyboard::keyPressed (const juce::KeyPress& key)
    {
        for (int i = 0; i < numComputerKeys(); ++i)
            if (key == computerKey (i))
                return true;

        return false;
    }

    void NeonKeyboard::focusLost (FocusChangeType cause)
    {
        releaseTimer.stopTimer();
        endNotes (heldKeys.takeAll());
        juce::MidiKeyboardComponent::focusLost (cause);
    }

    void NeonKeyboard::endDueReleases()
    {
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        endNotes (heldKeys.takeDueReleases (nowMs));

        // Re-arms for the nearest release still waiting. Rounding up keeps the timer from firing
        // early: 4.4 ms becomes 5. An overdue release gets 1 ms, the shortest interval.
        if (const auto dueMs = heldKeys.nextDueMs())
            releaseTimer.startTimer (juce::jmax (1, (int) std::ceil (*dueMs - nowMs)));
        else
            releaseTimer.stopTimer();
    }

    void NeonKeyboard::endNotes (const std::bitset<HeldKeyNotes::numNotes>& notes)
    {
        for (int note = 0; note < HeldKeyNotes::numNotes; ++note)
            if (notes[(size_t) note])
                processor.keyboardState.noteOff (getMidiChannel(), note, 0.0f);
    }

    void NeonKeyboard::drawWhiteNote (int midiNote, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                      juce::Colour, juce::Colour)
    {
        isDown = isDown || isHeldByEngine (midiNote);
        const auto x = area.getX(), y = area.getY(), w = area.getWidth();
        // Leaves a pixel free below the key; the clamps keep a very small area from giving a
        // negative height.
        const auto keyHeight = juce::jmax (juce::jmax (area.getHeight(), 0.0f) - 1.0f, 0.0f);
        const juce::Rectangle<float> key (x + 1.0f, y, juce::jmax (w - 2.0f, 0.0f), keyHeight);

        g.setGradientFill ({ juce::Colour (0xff151a2e), 0.0f, y, juce::Colour (0xff0a0d18), 0.0f, y + keyHeight, false });
        g.fillRoundedRectangle (key, 3.0f);

        if (isDown || isOver)
        {
            g.setGradientFill ({ colours::cyan.withAlpha ((juce::uint8) 0), 0.0f, y,
                                 colours::cyan.withAlpha ((juce::uint8) (isDown ? 0xa6 : 0x26)), 0.0f, y + keyHeight, false });
            g.fillRoundedRectangle (key, 3.0f);
        }

        if (isDown)
        {
            g.setColour (colours::cyan);
            // At a width of 27 the key spans x + 1 to x + 26 and this bar x + 3 to x + 24, two
            // pixels in from either side.
            g.fillRect (x + 3.0f, y + keyHeight - 3.0f, juce::jmax (juce::jmax (w - 2.0f, 0.0f) - 4.0f, 0.0f), 2.0f);
        }

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
        g.drawRoundedRectangle (key, 3.0f, 1.0f);

        if (midiNote % 12 == 0)
        {
            g.setColour (colours::dim);
            g.setFont (mono (9.0f));
            // Note 60 gives C4 and note 24 gives C1. The text area ends 5 pixels above the key's
            // bottom, clear of the bar, which starts 3 above it.
            g.drawText ("C" + juce::String (midiNote / 12 - 1),
                        juce::Rectangle<float> (x + 1.0f, y, juce::jmax (w - 2.0f, 0.0f), juce::jmax (keyHeight - 5.0f, 0.0f)),
                        juce::Justification::centredBottom, true);
        }
    }

    void NeonKeyboard::drawBlackNote (int midiNote, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                                      juce::Colour)
    {
        isDown = isDown || isHeldByEngine (midiNote);
        const auto x = area.getX(), y = area.getY();
        const auto bodyWidth = juce::jmax (area.getWidth() - 2.0f, 0.0f);
        const auto bodyHeight = juce::jmax (area.getHeight(), 0.0f);
        const juce::Rectangle<float> body (x + 1.0f, y, bodyWidth, bodyHeight);

        g.setColour (juce::Colour (0xff020308));
        g.fillRoundedRectangle (body, 2.5f);

        g.setGradientFill ({ juce::Colours::white.withAlpha ((juce::uint8) 0x1a), 0.0f, y,
                             juce::Colours::white.withAlpha ((juce::uint8) 0), 0.0f, y + 0.6f * bodyHeight, false });
        // The gloss covers 80 % of the body less 2 pixels, while its gradient has already faded
        // out at 60 %, so the lower edge does not show on a body of usual height.
        g.fillRoundedRectangle ({ x + 3.0f, y + 1.0f, juce::jmax (bodyWidth - 4.0f, 0.0f),
                                  juce::jmax (juce::jmax (bodyHeight - 2.0f, 0.0f) - 0.2f * bodyHeight, 0.0f) }, 2.0f);

        if (isDown || isOver)
        {
            g.setColour (colours::magenta.withAlpha ((juce::uint8) (isDown ? 0xbf : 0x40)));
            g.fillRoundedRectangle (body, 2.5f);
        }

        // The outline is drawn in every state; hovering changes the fill above but not this line.
        g.setColour (colours::magenta.withAlpha ((juce::uint8) (isDown ? 0xe6 : 0x26)));
        g.drawRoundedRectangle (body, 2.5f, 1.0f);
    }
}
