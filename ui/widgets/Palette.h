#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's ten colours, all opaque. A colour "at alpha 0x59" is one of these with its alpha
    byte replaced, for example colours::cyan.withAlpha ((juce::uint8) 0x59). */
namespace ui::colours
{
    inline const juce::Colour bg      { 0xff05060b };   ///< editor background, combo bodies
    inline const juce::Colour bgLift  { 0xff0b0e1a };   ///< lower end of the glass panel
    inline const juce::Colour panel   { 0xff111528 };   ///< upper end of the glass panel
    inline const juce::Colour cyan    { 0xff1ff4ff };   ///< main accent
    inline const juce::Colour magenta { 0xffff2bd6 };   ///< second accent, LFO family
    inline const juce::Colour violet  { 0xff8a5cff };   ///< macro family, partner of cyan
    inline const juce::Colour lime    { 0xff9dff5c };   ///< envelope family
    inline const juce::Colour text    { 0xffd6dcff };   ///< titles, menu and combo text
    inline const juce::Colour dim     { 0xff626a8c };   ///< secondary text, switched-off states
    inline const juce::Colour track   { 0xff1c2238 };   ///< knob and slider tracks
}

namespace ui
{
    /** colour with a fractional alpha, clamped to 0..1 and rounded to a byte. */
    inline juce::Colour withAlphaClamped (juce::Colour colour, float alpha) noexcept
    {
        return colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
    }
}
