#pragma once

/*  Marks a hot function to be compiled for AVX2 and for the baseline, the one to run chosen when
    the program loads. FMA stays out of the AVX2 clone, so both clones give the same bits. Other
    targets than x86-64 get the one baseline function. A ThreadSanitizer build defines
    QUENVAR_NO_TARGET_CLONES, because the loader picks a clone before the sanitizer's runtime is
    ready; that build then runs the baseline code, which gives the same bits. */
#if defined (__x86_64__) && ! defined (QUENVAR_NO_TARGET_CLONES)
 #define TVL_LANE_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define TVL_LANE_CLONES
#endif
