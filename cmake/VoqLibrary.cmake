# voq_library(<target> [QT <modules>...] [DEPS <targets>...] [RESOURCES <qrc>...]
#             [PCH <kind>])
# One static library per subsystem folder, made of every .cpp/.h in the folder and its
# subfolders. New files are picked up on the next build without editing this list.
# PCH: the precompiled header kind (default: widgets when it links Widgets, else core).
# Built as unity batches when VOQ_UNITY is on: each batch parses the headers once.
option(VOQ_UNITY "Build the libraries in unity batches" ON)
set(VOQ_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a library")
# Sources compiled on their own: a file-local (anonymous namespace or static) name of
# theirs is also defined by another source of the same library, which a batch would
# see twice. scripts/check-unity names a new clash: rename the name, or add the file here.
set(VOQ_UNITY_APART
  core/energyconsumption.cpp core/gatewaycommands.cpp core/healthsensorreading.cpp
  core/lightcommands.cpp core/schedulecommands.cpp core/voqreading.cpp core/weathercommands.cpp
  xlsx/xlsxworksheet.cpp
  storage/messagerows.cpp storage/moodrows.cpp storage/climaterows.cpp storage/sensorrows.cpp
  storage/securityrows.cpp storage/watermanagerformrows.cpp
  storage/projectimport.cpp storage/projectswitch.cpp
  tiles/lighting_climate/lightscheduledlg.cpp
  tiles/metering_security/watermanageritem.cpp
  pages/operate/roomsubpage.cpp pages/operate/roomtilegrid.cpp
  schedules_security/pageschedulefloorheat.cpp
  settings/rooms/pagesettingroommanagerweatherstation.cpp
  settings/rooms/pagesettingroommanagersensorinformation.cpp
  settings/rooms/pagesettingroommanagervoqinformation.cpp
  settings/system/pagesettingchangedeviceaddress.cpp settings/system/projectuploaddlg.cpp
  frame/picturepaths.cpp
)
function(voq_library target)
  cmake_parse_arguments(ARG "" "PCH" "QT;DEPS;RESOURCES" ${ARGN})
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
  if(VOQ_UNITY)
    # An included source counts as a header to GCC, which then warns about every
    # class of it that holds a type of its own anonymous namespace.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    # The batches are written here rather than by CMake's UNITY_BUILD, which names
    # each source by its absolute path: every clone's batches would differ and miss
    # the compiler cache. These name the sources from the checkout's root.
    set(batch "")
    set(count 0)
    set(index 0)
    set(batches)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
      # Sources whose file-local names clash with another source of their library.
      if(relative IN_LIST VOQ_UNITY_APART)
        continue()
      endif()
      set_source_files_properties("${source}" PROPERTIES HEADER_FILE_ONLY ON)
      string(APPEND batch "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
      if(count EQUAL VOQ_UNITY_BATCH)
        set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_${index}.cpp")
        file(CONFIGURE OUTPUT "${file}" CONTENT "${batch}")
        list(APPEND batches "${file}")
        math(EXPR index "${index} + 1")
        set(batch "")
        set(count 0)
      endif()
    endforeach()
    if(count GREATER 0)
      set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_${index}.cpp")
      file(CONFIGURE OUTPUT "${file}" CONTENT "${batch}")
      list(APPEND batches "${file}")
    endif()
    target_sources(${target} PRIVATE ${batches})
    set_source_files_properties(${batches} PROPERTIES SKIP_AUTOGEN ON)
  endif()
  if(ARG_PCH)
    voq_use_pch(${target} ${ARG_PCH})
  elseif("Widgets" IN_LIST ARG_QT)
    voq_use_pch(${target} widgets)
  else()
    voq_use_pch(${target} core)
  endif()
endfunction()
