#include "engine/input/input_types.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/input/touch_cursor_visualizer.hpp"
#include "engine/input/tuio_input.hpp"

namespace engine {

void RegisterInputTypes() {
    TypeRegistry& types = TypeRegistry::Instance();
    types.Register<TuioInput>("engine");
    types.Register<TouchCursorVisualizer>("engine");
}

} // namespace engine
