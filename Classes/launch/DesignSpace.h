#pragma once

#include "engine/base/Geometry.h"

// The game's design space: every scene places and scales its nodes in these units, portrait, and
// the launch stretches them over the whole screen (exact fit).
constexpr engine::Size kDesignSize{768, 1024};
