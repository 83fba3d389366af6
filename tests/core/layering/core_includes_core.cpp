// Compiled with the include folders of the core library alone: builds.
#include "core/spans.h"
