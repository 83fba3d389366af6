/*
 * Lets a Dispatch implementation reject a call whose argument count isn't exactly right.
 */
#include "automation/dispatch.h"

#include "automation/error.h"

namespace automation {

void requireArgCount(std::span<const Variant> args, size_t count) {
    if (args.size() != count)
        throw errors::wrongArgCount();
}

}  // namespace automation
