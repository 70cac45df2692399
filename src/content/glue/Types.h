#pragma once

namespace furrow::content {
// The glue components that the scenes wire up.
void registerGlueTypes();
}  // namespace furrow::content
