# The web build's libraries, as the same targets the native build gets from the system: made from
# the cache that scripts/web-deps fills (SDL2 and Bullet built for WebAssembly, Debian's header-only
# libraries each in a folder of its own, so that no other system header is ever seen).
set(FURROW_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web-deps/prefix" CACHE PATH "What scripts/web-deps built")
if(NOT EXISTS "${FURROW_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${FURROW_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "The web libraries are not in ${FURROW_WEB_DEPS}: run scripts/web-deps (make web does)")
endif()

# Exceptions are caught on purpose (damaged files get a message, not a crash); the default aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# What this compiler's C++ library still lacks of C++20 (see compat/compat.h).
# Its coroutines are still the experimental ones, under the standard names (compat/coroutine).
add_compile_options(-isystem ${CMAKE_CURRENT_LIST_DIR}/compat -include ${CMAKE_CURRENT_LIST_DIR}/compat/compat.h
                    -Wno-deprecated-experimental-coroutine)

function(furrow_web_library name)
  cmake_parse_arguments(W "" "" "INCLUDE;LINK;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${W_LINK}"
                                           INTERFACE_LINK_OPTIONS "${W_OPTIONS}")
endfunction()

set(_lib ${FURROW_WEB_DEPS}/lib)
furrow_web_library(nlohmann_json::nlohmann_json INCLUDE ${FURROW_WEB_DEPS}/headers/json)
furrow_web_library(Threads::Threads)
furrow_web_library(PkgConfig::BULLET INCLUDE ${FURROW_WEB_DEPS}/include/bullet
                   LINK "${_lib}/libBulletSoftBody.a;${_lib}/libBulletDynamics.a;${_lib}/libBulletCollision.a;${_lib}/libLinearMath.a")
furrow_web_library(PkgConfig::SDL2 INCLUDE ${FURROW_WEB_DEPS}/include/SDL2 LINK ${_lib}/libSDL2.a)
furrow_web_library(PkgConfig::GLES OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
set(BULLET_INCLUDE_DIRS ${FURROW_WEB_DEPS}/include/bullet)
# glm has no target of its own in the native build either: it is found with the system headers.
include_directories(SYSTEM ${FURROW_WEB_DEPS}/headers/glm)

# stb is header-only here: its implementation is compiled once, into a library of its own.
add_library(furrow_web_stb STATIC ${CMAKE_SOURCE_DIR}/src/engine/platform/web/stb_implementation.cpp)
target_include_directories(furrow_web_stb SYSTEM PUBLIC ${FURROW_WEB_DEPS}/headers/stb)
add_library(PkgConfig::STB ALIAS furrow_web_stb)
