# voq_library(<target> [QT <modules>...] [DEPS <targets>...] [RESOURCES <qrc>...])
# One static library per subsystem folder, made of every .cpp/.h in the folder and its
# subfolders. New files are picked up on the next build without editing this list.
function(voq_library target)
  cmake_parse_arguments(ARG "" "" "QT;DEPS;RESOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources AND NOT ARG_RESOURCES)
    # A folder whose first files have not arrived yet still gives a library.
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  # moc reruns only when a file it read changes, and a glob adds files without
  # touching any CMakeLists.txt: this header, rewritten only when the list changes,
  # is read by moc and so makes it look again when files come or go.
  string(REPLACE ";" "\n// " source_list "${sources}")
  set(list_header "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.h")
  file(CONFIGURE OUTPUT "${list_header}" CONTENT "// ${source_list}\n")
  add_library(${target} STATIC ${sources} ${ARG_RESOURCES} "${list_header}")
  set(qt_targets)
  foreach(module IN LISTS ARG_QT)
    list(APPEND qt_targets Qt5::${module})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${qt_targets})
  if("Widgets" IN_LIST ARG_QT)
    voq_use_pch(${target} widgets)
  else()
    voq_use_pch(${target} core)
  endif()
endfunction()
