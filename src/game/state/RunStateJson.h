// The class-wide values of the game as JSON, by name, for the `state` script command and traces.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace furrow::game {

void addStaticVariables(nlohmann::json& j);

}  // namespace furrow::game
