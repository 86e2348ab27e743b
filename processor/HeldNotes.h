#pragma once

#include <array>
#include <bitset>

/** The notes the engine holds after one block, newest first: notes started by keys, chord tones
    or arpeggiator steps and not yet released. A plain value, taken whole from the editor feed. */
struct HeldNotes
{
    /** Most notes the engine reports. */
    static constexpr int kMaxNotes = 8;

    std::array<int, kMaxNotes> notes {};   ///< MIDI notes, newest first; only the first count are valid
    int count = 0;                          ///< valid entries, 0..kMaxNotes

    /** The newest note; -1 when none is held. */
    int newest() const noexcept { return count > 0 ? notes[0] : -1; }

    /** The valid notes as a set of MIDI notes; a note outside 0..127 is left out. */
    std::bitset<128> asSet() const noexcept
    {
        std::bitset<128> set;

        for (int i = 0; i < count; ++i)
            if (notes[(size_t) i] >= 0 && notes[(size_t) i] < (int) set.size())
                set.set ((size_t) notes[(size_t) i]);

        return set;
    }
};
