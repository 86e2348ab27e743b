#pragma once

#include "processor/library/PresetEntry.h"

#include <vector>

/** A list of named binary resources in the resource compiler's shape: the names in list order
    and a lookup giving a name's bytes (not zero-terminated) and their count, or nullptr. */
struct PresetResources
{
    const char* const* names = nullptr;                          ///< resource names, in list order
    int numNames = 0;                                            ///< entries of names
    const char* (*lookup) (const char* name, int& numBytes) = nullptr;   ///< data of a name, or nullptr
};

/** The factory presets compiled into the program. */
PresetResources factoryPresetResources();

/** One factory entry per resource, in list order, for every resource that is found and holds a
    preset document (its exact bytes read as UTF-8). Message thread; allocates. */
std::vector<PresetEntry> readPresetResources (const PresetResources& resources);
