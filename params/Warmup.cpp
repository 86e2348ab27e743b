/*
 * Calls each table accessor once with throwaway arguments, since the first call builds its table.
 */
#include "params/Warmup.h"

#include "params/Chords.h"
#include "params/ModDestinations.h"
#include "params/ParamSpec.h"

namespace tvl
{

void warmUpParamTables()
{
    paramSpecs();
    findParam ({});
    modDestinations();
    chordIntervals (0);
    scaleIntervals (0);
}

} // namespace tvl
