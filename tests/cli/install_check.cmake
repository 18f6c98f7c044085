# Installs the build into a fresh prefix and checks what a desktop needs from
# it: the programs, the launcher entry, its icon and the MIME package.
# cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -P install_check.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR PREFIX VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(problems "")
macro(problem text)
  list(APPEND problems "${text}")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
message(STATUS "installed:")
foreach(f ${installed})
  message(STATUS "  ${f}")
endforeach()
set(expected
  bin/veltaro
  bin/veltaro-cli
  libexec/veltaro/veltaro-plot
  share/applications/veltaro.desktop
  share/icons/hicolor/scalable/apps/veltaro.svg
  share/mime/packages/veltaro-jeti-log.xml)
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    problem("missing: ${f}")
  endif()
endforeach()
foreach(f ${installed})
  if(NOT f IN_LIST expected)
    problem("not expected: ${f}")
  endif()
endforeach()

# The installed program runs on its own and knows its version.
execute_process(COMMAND "${PREFIX}/bin/veltaro" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "veltaro ${VERSION}\n")
  problem("bin/veltaro --version gave ${rc}: ${out}${err}")
endif()

# The launcher entry: starts the installed program with one file, names the
# icon that is installed, and offers itself for every type the window reads.
set(desktop "${PREFIX}/share/applications/veltaro.desktop")
if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" lines)
  foreach(line ${lines})
    if(line MATCHES "^([A-Za-z]+)=(.*)$")
      set(entry_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT lines MATCHES "^\\[Desktop Entry\\]")
    problem("desktop entry does not start with [Desktop Entry]")
  endif()
  if(NOT entry_Type STREQUAL "Application" OR NOT entry_Name STREQUAL "Veltaro")
    problem("desktop entry: Type '${entry_Type}', Name '${entry_Name}'")
  endif()
  if(NOT entry_Exec STREQUAL "veltaro %f")
    problem("desktop entry: Exec '${entry_Exec}'")
  endif()
  if(NOT entry_Icon STREQUAL "veltaro")
    problem("desktop entry: Icon '${entry_Icon}' is not the installed veltaro.svg")
  endif()
  string(REGEX REPLACE ";$" "" mime_list "${entry_MimeType}")
  set(wanted_types
    text/csv
    application/vnd.openxmlformats-officedocument.spreadsheetml.sheet
    application/vnd.ms-excel.sheet.macroEnabled.12
    application/vnd.ms-excel
    text/x-log
    application/x-jeti-log)
  foreach(type ${wanted_types})
    if(NOT type IN_LIST mime_list)
      problem("desktop entry: MimeType lacks ${type}")
    endif()
  endforeach()
  # Not every text file is a log: the program must not claim them all.
  if("text/plain" IN_LIST mime_list)
    problem("desktop entry: MimeType claims text/plain")
  endif()
endif()

# The MIME package: every type it defines is one the launcher offers, and the
# log suffixes are named.
set(mime "${PREFIX}/share/mime/packages/veltaro-jeti-log.xml")
if(EXISTS "${mime}")
  file(READ "${mime}" text)
  string(REGEX MATCHALL "<mime-type type=\"[^\"]+\"" defined "${text}")
  if(NOT defined)
    problem("MIME package defines no type")
  endif()
  foreach(d ${defined})
    string(REGEX REPLACE ".*type=\"([^\"]+)\"" "\\1" type "${d}")
    if(NOT type IN_LIST mime_list)
      problem("MIME package type ${type} is not in the desktop entry")
    endif()
  endforeach()
  if(NOT text MATCHES "<glob pattern=\"\\*\\.log\\.txt\"")
    problem("MIME package has no *.log.txt glob")
  endif()
endif()

# The icon is a drawing of ours: scalable vector art with no embedded pictures.
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/veltaro.svg")
if(EXISTS "${icon}")
  file(READ "${icon}" text)
  if(NOT text MATCHES "<svg[^>]* viewBox=\"0 0 128 128\"" OR text MATCHES "<image")
    problem("icon is not a plain square SVG drawing")
  endif()
endif()

# Validators only where the machine has them already.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE AND EXISTS "${desktop}")
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    problem("desktop-file-validate: ${out}${err}")
  endif()
endif()
find_program(XMLLINT xmllint)
if(XMLLINT)
  foreach(f "${mime}" "${icon}")
    if(EXISTS "${f}")
      execute_process(COMMAND "${XMLLINT}" --noout "${f}" RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        problem("xmllint ${f}: ${err}")
      endif()
    endif()
  endforeach()
endif()

if(problems)
  list(JOIN problems "\n  " shown)
  message(FATAL_ERROR "install check failed:\n  ${shown}")
endif()
message(STATUS "install check passed")
