// Compiled with the include folders of the core library alone: must not build.
#include "sweep/sweep.h"
