// Any bytes as the marks file: reading keeps only marks that write out and read back the same.
#include "FuzzProcessor.h"

#include "processor/library/MarksFile.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = fuzzScratchFolder();
    const auto input = folder.getChildFile ("library.json");
    const auto output = folder.getChildFile ("written.json");
    input.replaceWithData (data, size);

    const auto marks = readMarks (input);

    if (writeMarks (output, marks.favourites, marks.ratings) != MarksSave::saved)
        __builtin_trap();

    const auto again = readMarks (output);

    if (again.favourites != marks.favourites || again.ratings != marks.ratings)
        __builtin_trap();

    // A file read as unreadable is moved aside on the next write; keep the folder small.
    for (const auto& aside : folder.findChildFiles (juce::File::findFiles, false, "library.unreadable*"))
        aside.deleteFile();

    return 0;
}
