# The web build's programs, linked from the same libraries as the native one:
#   furrow      the game for a browser: index.html, furrow.js, furrow.wasm and furrow.data (the
#               scenes and the font) at the top of the build folder, ready for any static web server;
#   furrow_node the headless game under node on the real file system, for the tests.
set(WEB ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(WEB_LINK
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    # Two SDL helpers that its emscripten back end calls from JavaScript (sound starting at the
    # first touch, callbacks): the list is read from a file, as CMake would double the dollar signs.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB}/library-funcs.json)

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
    "SHELL:--preload-file ${FURROW_SOURCE_DIR}/scenes@/${FURROW_DATA_SUBDIR}/scenes"
    "SHELL:--preload-file ${FURROW_FONT_FILE}@/${FURROW_DATA_SUBDIR}/fonts/DejaVuSans.ttf")
set_property(TARGET furrow APPEND PROPERTY LINK_DEPENDS ${WEB}/pre.js ${WEB}/library-funcs.json)
# The page itself, next to the program (copied again whenever it changes).
configure_file(${WEB}/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

add_executable(furrow_node ${APP_SOURCES})
target_link_libraries(furrow_node PRIVATE furrow_content furrow_version)
furrow_warnings(furrow_node)
set_target_properties(furrow_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node SUFFIX .js)
target_link_options(furrow_node PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    "SHELL:--pre-js ${WEB}/node-pre.js")
set_property(TARGET furrow_node APPEND PROPERTY LINK_DEPENDS ${WEB}/node-pre.js)
