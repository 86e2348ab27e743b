#pragma once

namespace tvl
{

/** Builds every lazily built table of the parameter layer (the parameter table, the identifier map,
    the destination list, the chord and scale tables). Call on the message thread before audio runs,
    so the audio thread never builds one. */
void warmUpParamTables();

} // namespace tvl
