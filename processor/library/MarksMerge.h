#pragma once

#include "processor/library/MarksFile.h"

/** The marks to write when another copy of the program may have rewritten the marks file since
    this copy last read or wrote it (base). For every key whose favourite mark or rating this
    copy changed since base, set or cleared, this copy's mark wins, as the later click; for every
    other key the file's (stored) holds, so the other copy's new marks, changes and removals are
    kept. Favourites keep the file's order, without this copy's removals and with its additions
    appended in its order; ratings likewise. Message thread; allocates. */
Marks mergeMarks (const Marks& base, const Marks& ours, const Marks& stored);
