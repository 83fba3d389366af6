#include "dsp/scoped_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

namespace {

// A clearly raised priority that still leaves room above it for the system's own urgent work.
constexpr int kHighNice = -10;

// On Linux the nice value belongs to each thread; the thread id selects the calling one.
id_t callingThread() {
    return static_cast<id_t>(gettid());
}

}  // namespace

ScopedHighPriority::ScopedHighPriority() {
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, callingThread());
    if (errno != 0 || current <= kHighNice) {
        return;
    }
    if (setpriority(PRIO_PROCESS, callingThread(), kHighNice) == 0) {
        savedNice_ = current;
        raised_ = true;
    }
}

ScopedHighPriority::~ScopedHighPriority() {
    if (raised_) {
        setpriority(PRIO_PROCESS, callingThread(), savedNice_);
    }
}

}  // namespace velmora
