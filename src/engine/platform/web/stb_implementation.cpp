// The web build compiles stb's implementation itself: the system's native stb library cannot be
// linked into WebAssembly. The native build links that library and does not build this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
