#include "engine/core/engine.hpp"

int main() {
    engine::Engine engine;
    engine.Run(1);
    return 0;
}
