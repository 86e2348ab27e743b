#include "ScopedFileSizeLimit.h"
#include "processor/library/AtomicFileWrite.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    /** A fresh folder, removed with everything in it afterwards; numEntries counts hidden files. */
    struct TempFolder
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder()
        {
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        int numEntries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }

        juce::File folder = juce::File::createTempFile ("atomic-write");
    };

    /** Root writes into read-only folders regardless of their mode; dropping the override
        capabilities for the scope lets a test see what any other user sees. */
    class ScopedNoPermissionOverride
    {
    public:
        ScopedNoPermissionOverride()
        {
            if (syscall (SYS_capget, &header, saved) != 0)
                return;

            __user_cap_data_struct reduced[2] { saved[0], saved[1] };
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            dropped = syscall (SYS_capset, &header, reduced) == 0;
        }

        ~ScopedNoPermissionOverride()
        {
            if (dropped)
                syscall (SYS_capset, &header, saved);
        }

    private:
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct saved[2] {};
        bool dropped = false;
    };

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }
}

TEST (AtomicFileWrite, WritesExactUtf8WithoutMarkAndReplacesTheTarget)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("preset.tvlpreset");
    const juce::String first = juce::String::fromUTF8 ("{\r\n  \"name\": \"Caf\xc3\xa9 \xe2\x99\xab\"\r\n}");
    const juce::String second = "short";

    ASSERT_TRUE (writeFileAtomically (target, first));
    EXPECT_EQ (bytesOf (target), juce::MemoryBlock (first.toRawUTF8(), first.getNumBytesAsUTF8()));

    ASSERT_TRUE (writeFileAtomically (target, second));
    EXPECT_EQ (target.loadFileAsString(), second);

    ASSERT_TRUE (writeFileAtomically (target, {}));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    // No temporary, hidden or not, stays beside the target.
    EXPECT_EQ (temp.numEntries(), 1);
}

TEST (AtomicFileWrite, FailureLeavesTheOldFileAndNoTemporary)
{
    TempFolder temp;
    const auto target = temp.folder.getChildFile ("library.json");
    const juce::String old = "{\"favourites\": []}";
    ASSERT_TRUE (writeFileAtomically (target, old));

    {
        SCOPED_TRACE ("write cut short, as on a full disk");
        const ScopedFileSizeLimit limit (64);
        EXPECT_FALSE (writeFileAtomically (target, juce::String::repeatedString ("x", 10000)));
    }

    EXPECT_EQ (target.loadFileAsString(), old);
    EXPECT_EQ (temp.numEntries(), 1);

    {
        SCOPED_TRACE ("target in a read-only folder");
        ASSERT_TRUE (temp.folder.setReadOnly (true, false));
        const ScopedNoPermissionOverride asOrdinaryUser;
        EXPECT_FALSE (writeFileAtomically (target, "new"));
    }

    temp.folder.setReadOnly (false, false);
    EXPECT_EQ (target.loadFileAsString(), old);
    EXPECT_EQ (temp.numEntries(), 1);
}

TEST (AtomicFileWrite, NewTargetInReadOnlyFolderOrMissingFolderIsNotCreated)
{
    TempFolder temp;
    const auto readOnly = temp.folder.getChildFile ("locked");
    ASSERT_TRUE (readOnly.createDirectory().wasOk());
    ASSERT_TRUE (readOnly.setReadOnly (true, false));

    {
        const ScopedNoPermissionOverride asOrdinaryUser;
        EXPECT_FALSE (writeFileAtomically (readOnly.getChildFile ("new.tvlpreset"), "text"));
    }

    readOnly.setReadOnly (false, false);
    EXPECT_EQ (readOnly.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);

    EXPECT_FALSE (writeFileAtomically (temp.folder.getChildFile ("missing").getChildFile ("new.tvlpreset"), "text"));
    EXPECT_FALSE (writeFileAtomically (temp.folder, "a folder is no file"));
    EXPECT_TRUE (temp.folder.isDirectory());
}
