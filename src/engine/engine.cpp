/*
 * Stores a reference to the caller's machine, which must outlive the engine.
 */
#include "engine/engine.h"

namespace zeft::engine {

Engine::Engine(platform::Machine& m, Part p) : machine(m), part(p) {}

}  // namespace zeft::engine
