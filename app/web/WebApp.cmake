# The web build's programs, linked from the same libraries as the native one:
#   furrow      the game for a browser: index.html, furrow.js, furrow.wasm and furrow.data (the
#               scenes and the font), the service worker, the manifest and the icons at the top of
#               the build folder, each with brotli and gzip copies, ready for any static web server;
#   furrow_node the headless game under node on the real file system, for the tests.
set(WEB ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(WEB_LINK
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    # Two SDL helpers that its emscripten back end calls from JavaScript (sound starting at the
    # first touch, callbacks): the list is read from a file, as CMake would double the dollar signs.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB}/library-funcs.json)

# What furrow.data carries, made for the web: the scenes in their compact form, and the font with
# only the glyphs the game draws (a change to any scene, the text table or the code's strings makes
# it again).
find_program(PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)  # Debian's, with its fontTools and brotli
set(WEB_DATA ${CMAKE_BINARY_DIR}/data)
file(GLOB SCENE_FILES CONFIGURE_DEPENDS ${FURROW_SOURCE_DIR}/scenes/*)
file(GLOB_RECURSE CODE_FILES CONFIGURE_DEPENDS ${FURROW_SOURCE_DIR}/src/*.cpp ${FURROW_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${WEB_DATA}/scenes.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DATA}/scenes
    COMMAND ${PYTHON3} ${FURROW_SOURCE_DIR}/scripts/compact-scenes.py ${FURROW_SOURCE_DIR}/scenes ${WEB_DATA}/scenes
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_DATA}/scenes.stamp
    DEPENDS ${SCENE_FILES} ${FURROW_SOURCE_DIR}/scripts/compact-scenes.py
    COMMENT "Writing the scenes in their compact form" VERBATIM)
add_custom_command(OUTPUT ${WEB_DATA}/DejaVuSans.ttf
    COMMAND ${PYTHON3} ${FURROW_SOURCE_DIR}/scripts/font-subset.py ${FURROW_FONT_FILE} ${WEB_DATA}/DejaVuSans.ttf
            ${FURROW_SOURCE_DIR}/scenes ${FURROW_SOURCE_DIR}/src
    DEPENDS ${SCENE_FILES} ${CODE_FILES} ${FURROW_SOURCE_DIR}/scripts/font-subset.py
    COMMENT "Keeping the glyphs the game draws" VERBATIM)
add_custom_target(furrow_web_data DEPENDS ${WEB_DATA}/scenes.stamp ${WEB_DATA}/DejaVuSans.ttf)
add_dependencies(furrow furrow_web_data)

# The browser-only parts of the platform: what the page may ask the game.
target_sources(furrow_platform PRIVATE ${FURROW_SOURCE_DIR}/src/engine/platform/web/page_hooks.cpp)
set_target_properties(furrow PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .js)
target_link_options(furrow PRIVATE ${WEB_LINK}
    -sENVIRONMENT=web
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV,ccall]
    # SHELL: keeps CMake from merging the repeated option names.
    "SHELL:--pre-js ${WEB}/pre.js"
    # The game's data folder as installed, beside the program's folder (/ in a browser).
    "SHELL:--preload-file ${WEB_DATA}/scenes@/${FURROW_DATA_SUBDIR}/scenes"
    "SHELL:--preload-file ${WEB_DATA}/DejaVuSans.ttf@/${FURROW_DATA_SUBDIR}/fonts/DejaVuSans.ttf")
set_property(TARGET furrow APPEND PROPERTY LINK_DEPENDS ${WEB}/pre.js ${WEB}/library-funcs.json
                                                        ${WEB_DATA}/scenes.stamp ${WEB_DATA}/DejaVuSans.ttf)

# The page around the program (app/web/make-page.py): the page, service worker, manifest, icons
# (painted by the native furrow_icons) and the compressed copies, made again after every link.
set(FURROW_ICON_TOOL "${CMAKE_SOURCE_DIR}/build/dist/furrow_icons" CACHE FILEPATH "The native icon painter")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
    COMMAND ${PYTHON3} ${WEB}/make-page.py ${WEB} ${CMAKE_BINARY_DIR} ${FURROW_ICON_TOOL}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
    DEPENDS furrow ${WEB}/make-page.py ${WEB}/index.html ${WEB}/sw.js ${WEB}/manifest.webmanifest ${FURROW_ICON_TOOL}
    COMMENT "Making the page, its service worker and icons, and the compressed copies" VERBATIM)
add_custom_target(furrow_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)

add_executable(furrow_node ${APP_SOURCES})
target_link_libraries(furrow_node PRIVATE furrow_content furrow_version)
furrow_warnings(furrow_node)
set_target_properties(furrow_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node SUFFIX .js)
target_link_options(furrow_node PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${WEB}/node-pre.js")
set_property(TARGET furrow_node APPEND PROPERTY LINK_DEPENDS ${WEB}/node-pre.js)
