# Writes OUT, the source of furrow::app::versionText(), from VERSION and the commit of SOURCE_DIR.
# Run at every build; OUT is rewritten only when its text changes, so an unchanged tree relinks
# nothing. A tree outside git (an unpacked source archive) gets the version alone.
set(text "${VERSION}")
find_program(GIT git)
if(GIT)
  # Only the tree's own repository: an unpacked source archive inside another checkout is not it.
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" here)
  endif()
  if(NOT failed AND top STREQUAL here)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT failed AND commit)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(text "${VERSION} (commit ${commit}")
    if(NOT failed AND changes)
      string(APPEND text ", modified")
    endif()
    string(APPEND text ")")
  endif()
endif()
set(source "// Written by app/version.cmake at build time.
#include \"Version.h\"

const char* furrow::app::versionText() { return \"${text}\"; }
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL source)
  file(WRITE ${OUT} "${source}")
endif()
