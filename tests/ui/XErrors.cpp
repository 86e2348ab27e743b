#include "XErrors.h"

// Kept apart from the framework's headers: Xlib defines macros that clash with its names.
#include <X11/Xlib.h>

namespace
{
    int ignoreError (Display*, XErrorEvent*) { return 0; }
}

void tolerateXErrors()
{
    XSetErrorHandler (ignoreError);
}
