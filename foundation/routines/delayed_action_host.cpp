/*
 * Hands out the one host for delayed actions, passing `instance` as the slot that remembers it.
 */
#include "foundation/routines/delayed_action_host.hpp"

#include "foundation/routines/persistent_host.hpp"

namespace veltrane {

DelayedActionHost& DelayedActionHost::Instance() { return detail::EnsurePersistentHost(instance, "[DelayedActionHost]"); }

} // namespace veltrane
