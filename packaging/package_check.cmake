# Builds the Debian package from a finished build and checks what a Debian user
# gets: its name, its file list, Depends from the linked libraries, and that the
# programs run from the package unpacked into a root of their own (dpkg -x),
# without a display.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DVERSION=... -DSAMPLE=FILE -P package_check.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR VERSION SAMPLE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(problems "")
macro(problem text)
  list(APPEND problems "${text}")
endmacro()

macro(run_or_fail what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
endmacro()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
run_or_fail("dpkg --print-architecture" dpkg --print-architecture)
string(STRIP "${out}" arch)
run_or_fail("cpack -G DEB" "${CMAKE_CPACK_COMMAND}" -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")

set(deb "${WORK_DIR}/veltaro_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${WORK_DIR}/*.deb")
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

# The file list: the programs and what a desktop needs, nothing else.
run_or_fail("dpkg-deb -c" dpkg-deb -c "${deb}")
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" listed "${out}")
set(files "")
foreach(line ${listed})
  string(STRIP "${line}" line)
  string(REGEX REPLACE "^\\./" "/" line "${line}")
  list(APPEND files "${line}")
endforeach()
list(SORT files)
set(expected
  /usr/bin/veltaro
  /usr/bin/veltaro-cli
  /usr/libexec/veltaro/veltaro-plot
  /usr/share/applications/veltaro.desktop
  /usr/share/icons/hicolor/scalable/apps/veltaro.svg
  /usr/share/mime/packages/veltaro-jeti-log.xml)
if(NOT files STREQUAL expected)
  list(JOIN files "\n    " shown)
  problem("file list is\n    ${shown}")
endif()

# Depends: from the libraries the programs link, plus the icon engine.
run_or_fail("dpkg-deb -f" dpkg-deb -f "${deb}" Package Version Architecture Depends)
foreach(field "Package: veltaro" "Version: ${VERSION}" "Architecture: ${arch}")
  string(FIND "${out}" "${field}\n" at)
  if(at EQUAL -1)
    problem("control lacks '${field}'")
  endif()
endforeach()
foreach(lib libqt6widgets6 libqcustomplot2.1-qt6 libgsf-1-114 libsqlite3-0 libxlsxwriter4 libzip4 libqt6svg6)
  if(NOT out MATCHES "Depends:[^\n]*${lib}")
    problem("Depends lacks ${lib}")
  endif()
endforeach()

# The unpacked programs run on their own, with no display at all.
set(root "${WORK_DIR}/root")
run_or_fail("dpkg -x" dpkg -x "${deb}" "${root}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        "${root}/usr/bin/veltaro" --version
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "veltaro ${VERSION}\n")
  problem("usr/bin/veltaro --version gave ${rc}: ${out}${err}")
endif()
execute_process(COMMAND "${root}/usr/bin/veltaro-cli" inspect --head 1 "${SAMPLE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"columns\"")
  problem("usr/bin/veltaro-cli inspect gave ${rc}: ${out}${err}")
endif()

# plot starts the drawing program from the package's libexec, without a display.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        "${root}/usr/bin/veltaro-cli" plot "${SAMPLE}" "${WORK_DIR}/chart.json"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK_DIR}/chart.json")
  problem("usr/bin/veltaro-cli plot gave ${rc}: ${out}${err}")
endif()

if(problems)
  list(JOIN problems "\n  " shown)
  message(FATAL_ERROR "package check failed:\n  ${shown}")
endif()
message(STATUS "package check passed: ${deb}")
