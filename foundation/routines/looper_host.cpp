/*
 * Gives the loopers one shared host, reusing the live one held in `instance`.
 */
#include "foundation/routines/looper_host.hpp"

#include "foundation/routines/persistent_host.hpp"

namespace veltrane::looper {

LooperHost& LooperHost::Instance() { return veltrane::detail::EnsurePersistentHost(instance, "[LooperHost]"); }

} // namespace veltrane::looper
