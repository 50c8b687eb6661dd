// Not part of the build: an include of the top layer. Compiled with the measurement
// layer's include directories it must fail; with the view layer's it must compile.
#include "view/ViewState.h"
