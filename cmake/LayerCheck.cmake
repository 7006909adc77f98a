# Fails when one of SOURCES includes a header of this project that its layer may not use, or, unless QT
# is true, a Qt header. Run by the build for every library (lcd_layer in src/CMakeLists.txt), so a wrong include
# stops the build with the file, the include and what the layer may use.
#
#   cmake -DLAYER=NAME -DROOT=DIR -DSOURCES="a|b" -DALLOWED="display/|picture/ColourValue.h"
#         [-DQT=ON] [-DSTAMP=FILE] -P LayerCheck.cmake
#
# A project header is any quoted include; it is allowed when its path begins with one of ALLOWED.

string(REPLACE "|" ";" SOURCES "${SOURCES}")
string(REPLACE "|" ";" ALLOWED "${ALLOWED}")
set(found "")
foreach(source IN LISTS SOURCES)
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      set(allowed FALSE)
      foreach(prefix IN LISTS ALLOWED)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND found "\n  ${source}: \"${header}\"")
      endif()
    elseif(NOT QT AND line MATCHES "#[ \t]*include[ \t]*<(Q[^>]*)>")
      string(APPEND found "\n  ${source}: <${CMAKE_MATCH_1}> (Qt)")
    endif()
  endforeach()
endforeach()

if(found)
  string(REPLACE ";" ", " allowed_text "${ALLOWED}")
  if(QT)
    set(qt_text "")
  else()
    set(qt_text " and no Qt header")
  endif()
  message(FATAL_ERROR "${LAYER} may include only ${allowed_text}${qt_text}; it includes:${found}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
