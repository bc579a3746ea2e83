/*
 * Serves random draws from the calling thread's installed generator, falling back to lrand48 when
 * there is none.
 */
#include "rules/Rand48.h"

#include <cstdlib>

namespace rules {

namespace {
thread_local Rand48* installed = nullptr;
}  // namespace

long drawRandom() {
    Rand48* gen = installed;
    return gen ? gen->next() : ::lrand48();
}

ScopedRand48::ScopedRand48(Rand48& gen) : previous_(installed) {
    installed = &gen;
}

ScopedRand48::~ScopedRand48() {
    // Nested scopes must end in reverse order, or a generator already left behind would be
    // installed again.
    installed = previous_;
}

}  // namespace rules
