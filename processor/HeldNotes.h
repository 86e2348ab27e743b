#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>

/** The notes the engine holds after one block, newest first: notes started by keys, chord tones
    or arpeggiator steps and not yet released. A plain value, handed from the audio thread to the
    editor whole as one packed word (pack, unpack), so its notes and count always agree. */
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

    /** The count (clamped to 0..kMaxNotes) in the low 4 bits, then each valid note (clamped to
        0..127) in 7 bits, newest first. Any thread. */
    std::uint64_t pack() const noexcept
    {
        const int valid = std::clamp (count, 0, kMaxNotes);
        auto word = (std::uint64_t) valid;

        for (int i = 0; i < valid; ++i)
            word |= (std::uint64_t) std::clamp (notes[(size_t) i], 0, 127) << (kCountBits + kNoteBits * i);

        return word;
    }

    /** The notes a word from pack() holds. Any thread. */
    static HeldNotes unpack (std::uint64_t word) noexcept
    {
        HeldNotes held;
        held.count = (int) (word & ((1u << kCountBits) - 1));

        for (int i = 0; i < held.count; ++i)
            held.notes[(size_t) i] = (int) ((word >> (kCountBits + kNoteBits * i)) & ((1u << kNoteBits) - 1));

        return held;
    }

private:
    static constexpr int kCountBits = 4;
    static constexpr int kNoteBits = 7;
    static_assert (kMaxNotes < (1 << kCountBits) && kCountBits + kNoteBits * kMaxNotes <= 64);
};
