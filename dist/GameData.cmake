# The game's data folder: the scenes and the font the texts are drawn with, laid out as installed
# (<prefix>/share/furrow/scenes, <prefix>/share/furrow/fonts/DejaVuSans.ttf). The program looks for
# it beside its own folder first (app/GameData.cpp), so the build tree gets the same layout, made of
# links into the source tree: build/app/furrow finds build/share/furrow.
include(GNUInstallDirs)
set(FURROW_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/furrow)

# The font is shipped in the data folder: DejaVu Sans (fonts-dejavu-core), where Debian puts it or
# wherever fontconfig finds it.
set(FURROW_FONT "" CACHE FILEPATH "DejaVuSans.ttf, the font the game's texts are drawn with (found when empty)")
set(FURROW_FONT_FILE ${FURROW_FONT})
if(NOT FURROW_FONT_FILE)
  if(EXISTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    set(FURROW_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  else()
    find_program(FC_MATCH fc-match)
    if(FC_MATCH)
      execute_process(COMMAND ${FC_MATCH} -f "%{file}" "DejaVu Sans:style=Book" OUTPUT_VARIABLE matched ERROR_QUIET)
      if(matched MATCHES "/DejaVuSans\\.ttf$")
        set(FURROW_FONT_FILE ${matched})
      endif()
    endif()
  endif()
endif()
if(NOT EXISTS "${FURROW_FONT_FILE}")
  message(FATAL_ERROR "DejaVu Sans (DejaVuSans.ttf), the font of the game's texts, is not installed: install the "
                      "package fonts-dejavu-core (scripts/install-deps does), or name the file with -DFURROW_FONT=...")
endif()

set(FURROW_BUILD_DATA_DIR ${CMAKE_BINARY_DIR}/${FURROW_DATA_SUBDIR})
file(MAKE_DIRECTORY ${FURROW_BUILD_DATA_DIR}/fonts)
file(CREATE_LINK ${FURROW_SOURCE_DIR}/scenes ${FURROW_BUILD_DATA_DIR}/scenes SYMBOLIC)
file(CREATE_LINK ${FURROW_FONT_FILE} ${FURROW_BUILD_DATA_DIR}/fonts/DejaVuSans.ttf SYMBOLIC)

# Programs that run from the source tree only (tests, benchmarks, the soak, the fuzz targets) read
# the scenes and the font from there; the game itself never does.
add_library(furrow_source_data INTERFACE)
target_compile_definitions(furrow_source_data INTERFACE FURROW_SCENES_DIR="${FURROW_SOURCE_DIR}/scenes"
                                                        FURROW_FONT_FILE="${FURROW_FONT_FILE}")
