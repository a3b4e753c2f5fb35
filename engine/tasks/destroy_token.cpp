/*
 * Cancels a token from the object's destroy listener, whose source copy shares the state.
 */
#include "engine/tasks/destroy_token.hpp"

namespace engine {

CancellationToken CancelOnDestroy(Object& object) {
    CancellationSource source;
    object.AddDestroyListener([source]() mutable { source.Cancel(); });
    return source.Token();
}

} // namespace engine
