#pragma once

#include "engine/ModSource.h"

/** The modulation matrix's identifiers as the editor passes them: a source is a tvl::ModSource
    and a destination a DestinationPosition, never a bare int, so that neither can stand in for
    the other or for a parameter index. */
namespace ui
{
    /** A position in tvl::modDestinations(): 1..98 names a modulatable parameter, none (0) no
        destination. What a slot's destination parameter holds; not a parameter index. */
    enum class DestinationPosition : int
    {
        none = 0
    };

    /** The source n places after first in the source list: sourceAfter (lfo1, 2) is LFO 3. */
    constexpr tvl::ModSource sourceAfter (tvl::ModSource first, int n) noexcept
    {
        return (tvl::ModSource) ((int) first + n);
    }
}
