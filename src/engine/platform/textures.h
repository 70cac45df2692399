// The textures the renderer makes in code (see render_components.h for their names), as RGBA
// images that tile seamlessly.
#pragma once

#include <string_view>

#include "engine/assets.h"

namespace furrow::platform {

// The texture of that name; an empty image (width 0) for a name it does not know.
Image8 makeTexture(std::string_view name);
// A soft round spot, opaque over the middle and clear at the rim: the blob shadow.
Image8 makeBlobTexture(int size = 64);

}  // namespace furrow::platform
