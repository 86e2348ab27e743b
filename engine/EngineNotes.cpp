/*
 * Turns keys into sounding notes. A key is expanded to a chord, which is remembered per key, and
 * its notes go to the arpeggiator or straight to voiceOn; the key's release replays the remembered
 * notes, so chord settings may change while it is down. voiceOn and voiceOff pick voices by the
 * voice mode and keep noteStack, newest first, from which the mono and legato modes take the note
 * to fall back to.
 */
#include "engine/Engine.h"

#include "params/Chords.h"
#include "params/ParamBlocks.h"

#include <algorithm>

namespace tvl
{

namespace
{
    // Glide times at or below this disable the glide.
    constexpr float kMinGlideSeconds = 0.0005f;

    bool isValidNote (int note) noexcept { return note >= 0 && note <= 127; }

    bool contains (const int* notes, int count, int note) noexcept
    {
        return std::find (notes, notes + count, note) != notes + count;
    }
}

int Engine::expandChord (int note, int* out) const noexcept
{
    if (param (chordParam (ChordParam::on)) <= 0.5f)
    {
        out[0] = note;
        return 1;
    }

    const int spread = (int) param (chordParam (ChordParam::spread));

    if ((ChordMode) (int) param (chordParam (ChordParam::mode)) == ChordMode::fixed)
    {
        const auto& intervals = chordIntervals ((int) param (chordParam (ChordParam::type)));
        int count = 0;

        // Every second interval is raised by spread octaves: intervals 0, 4, 7 on note 60 with
        // spread 1 give 60, 76, 67. Notes outside 0..127 are dropped without changing which
        // intervals are raised, so the count may be smaller than the chord type's.
        for (size_t i = 0; i < intervals.size() && count < kMaxStackNotes; ++i)
        {
            const int n = note + intervals[i] + (i % 2 == 1 ? 12 * spread : 0);

            if (isValidNote (n))
                out[count++] = n;
        }

        return count;
    }

    return keyChord (note, (int) param (chordParam (ChordParam::key)), (int) param (chordParam (ChordParam::scale)), (ChordSize) (int) param (chordParam (ChordParam::size)),
                     param (chordParam (ChordParam::white)) > 0.5f, spread, out, kMaxStackNotes);
}

void Engine::noteOn (int note, float velocity) noexcept
{
    if (! isValidNote (note))
        return;

    std::array<int, kMaxStackNotes> chord {};
    const int count = expandChord (note, chord.data());

    // A key pressed again while still down may now expand to another chord: the notes of its
    // previous chord that the new one lacks would otherwise never receive a note-off.
    auto& memory = chordNotes[(size_t) note];
    auto& memoryCount = chordNoteCounts[(size_t) note];

    // If 60, 64, 67 becomes 60, 63, 67, only 64 is released here. This must happen before the
    // memory is overwritten.
    for (int i = 0; i < memoryCount; ++i)
        if (! contains (chord.data(), count, memory[(size_t) i]))
            releaseChordNote (memory[(size_t) i]);

    memory = chord;
    memoryCount = count;
    const bool arpOn = param (arpParam (ArpParam::on)) > 0.5f;

    for (int i = 0; i < count; ++i)
    {
        if (arpOn)
            arp.noteOn (arpContext(), chord[(size_t) i], velocity);
        else
            voiceOn (chord[(size_t) i], velocity);
    }
}

void Engine::noteOff (int note) noexcept
{
    if (! isValidNote (note))
        return;

    const int count = chordNoteCounts[(size_t) note];
    // Cleared so that a second note-off for the same key releases nothing.
    chordNoteCounts[(size_t) note] = 0;

    for (int i = 0; i < count; ++i)
        releaseChordNote (chordNotes[(size_t) note][(size_t) i]);
}

void Engine::releaseChordNote (int note) noexcept
{
    // The arpeggiator switch is read at release time; the chord is the one expanded at note-on.
    if (param (arpParam (ArpParam::on)) > 0.5f)
        arp.noteOff (arpContext(), note);
    else
        voiceOff (note);
}

// lastNote survives, so with glide on the next note can still slide from it.
void Engine::allNotesOff() noexcept
{
    releaseEveryVoice();
    arp.clear (arpContext());
    chordNoteCounts.fill (0);
}

void Engine::releaseEveryVoice() noexcept
{
    for (auto& voice : voices)
        voice.release();

    noteStackCount = 0;
}

// A note occurs once in the stack: pushing 64 onto 67, 64, 60 gives 64, 67, 60. When the stack is
// full, the oldest entry falls off to keep the count within kMaxStackNotes.
void Engine::pushNoteStack (int note) noexcept
{
    removeFromNoteStack (note);
    noteStackCount = std::min (noteStackCount, kMaxStackNotes - 1);
    std::copy_backward (noteStack.begin(), noteStack.begin() + noteStackCount, noteStack.begin() + noteStackCount + 1);
    noteStack[0] = note;
    ++noteStackCount;
}

bool Engine::removeFromNoteStack (int note) noexcept
{
    const auto end = noteStack.begin() + noteStackCount;
    const auto it = std::find (noteStack.begin(), end, note);

    if (it == end)
        return false;

    std::copy (it + 1, end, it);
    --noteStackCount;
    return true;
}

// A voice already playing the note comes first, even while releasing, then an idle one, then a
// stolen one. With all voices busy, a releasing voice of age 9 is taken before a gated one of age
// 5.
int Engine::chooseVoice (int note) const noexcept
{
    for (int v = 0; v < kNumVoices; ++v)
        if (voices[(size_t) v].isActive() && voices[(size_t) v].note == note)
            return v;

    for (int v = 0; v < kNumVoices; ++v)
        if (! voices[(size_t) v].isActive())
            return v;

    // Steal the oldest releasing voice, else the oldest of all; the first in index order on a tie.
    int oldestReleasing = -1;
    int oldest = 0;

    for (int v = 0; v < kNumVoices; ++v)
    {
        const auto& voice = voices[(size_t) v];

        if (! voice.gate && (oldestReleasing < 0 || voice.age < voices[(size_t) oldestReleasing].age))
            oldestReleasing = v;

        if (voice.age < voices[(size_t) oldest].age)
            oldest = v;
    }

    return oldestReleasing >= 0 ? oldestReleasing : oldest;
}

void Engine::voiceOn (int note, float velocity) noexcept
{
    pushNoteStack (note);

    const auto mode = (VoiceMode) (int) param (globalParam (GlobalParam::voice_mode));
    const float glide = param (globalParam (GlobalParam::glide));

    if (mode == VoiceMode::mono || mode == VoiceMode::legato)
    {
        // Voices above 0 can still be gated from notes started in poly mode.
        for (int v = 1; v < kNumVoices; ++v)
            if (voices[(size_t) v].gate)
                voices[(size_t) v].release();

        auto& voice = voices[0];

        // Legato only moves the target note of a held voice: no restart, no new age, and the new
        // velocity is unused. A releasing voice is started afresh below.
        if (mode == VoiceMode::legato && voice.isActive() && voice.gate)
        {
            voice.note = note;
            lastNote = note;
            return;
        }

        float glideFrom = -1.0f;

        // A sounding voice glides from where its pitch is now, which may be midway through an
        // earlier glide; an idle one from the last note, still -1 before any.
        if (glide > kMinGlideSeconds)
            glideFrom = voice.isActive() ? voice.pitch : (float) lastNote;

        voice.start (voiceContext(), note, velocity, ++noteCounter, glideFrom);
    }
    else
    {
        const int chosen = chooseVoice (note);
        const float glideFrom = glide > kMinGlideSeconds && lastNote >= 0 ? (float) lastNote : -1.0f;
        voices[(size_t) chosen].start (voiceContext(), note, velocity, ++noteCounter, glideFrom);
    }

    lastNote = note;
}

void Engine::voiceOff (int note) noexcept
{
    removeFromNoteStack (note);
    const bool stillHeld = noteStackCount > 0;

    const auto mode = (VoiceMode) (int) param (globalParam (GlobalParam::voice_mode));
    const bool monophonic = mode == VoiceMode::mono || mode == VoiceMode::legato;
    auto& first = voices[0];

    // With 60 held and 64 sounding, releasing 64 returns voice 0 to 60 without a restart.
    // Releasing 60 instead only takes it off the stack, because the voice's note is 64.
    if (monophonic && first.gate && first.note == note)
    {
        if (stillHeld)
        {
            first.note = noteStack[0];
            lastNote = noteStack[0];
        }
        else
        {
            first.release();
        }
    }

    for (int v = monophonic ? 1 : 0; v < kNumVoices; ++v)
        if (voices[(size_t) v].gate && voices[(size_t) v].note == note)
            voices[(size_t) v].release();
}

} // namespace tvl
