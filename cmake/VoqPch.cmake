# Precompiled headers, made once per kind and reused by every library and test:
# voq_pch_core for what links no GUI module, voq_pch_widgets for the rest, and the
# same two with QtTest for the tests (<QtTest> pulls in all of QtCore, and parsing it
# cost each test more than the rest of its headers). The library headers read no
# QT_<module>_LIB macro, so one build fits every target; the test headers do, so
# their targets link what the tests link.
# Loading a header costs a unit about two seconds, mostly mapping the file: units
# that need none of it (moc collections of tests) are built without.
# Targets with other compile flags (sanitizers, -O0) keep compiling without them.
# VOQ_PCH=OFF builds without them, to measure what they bring.
option(VOQ_PCH "Precompiled headers for the libraries and tests" ON)
foreach(kind IN ITEMS core widgets test_core test_widgets)
  add_library(voq_pch_${kind} OBJECT "${CMAKE_SOURCE_DIR}/cmake/pch/pch.cpp")
  # Named by include path, not by absolute path, so a clone elsewhere hits the compiler cache.
  target_precompile_headers(voq_pch_${kind} PRIVATE "<cmake/pch/${kind}.h>")
  set_target_properties(voq_pch_${kind} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endforeach()
target_link_libraries(voq_pch_core PRIVATE Qt5::Core)
target_link_libraries(voq_pch_widgets PRIVATE Qt5::Widgets)
target_link_libraries(voq_pch_test_core PRIVATE Qt5::Core Qt5::Network Qt5::Test)
target_link_libraries(voq_pch_test_widgets PRIVATE Qt5::Widgets Qt5::Network Qt5::Test)
# Tests are built without debug information (see tests/CMakeLists.txt); a header
# made without it is a quarter smaller and loads faster.
target_compile_options(voq_pch_test_core PRIVATE -g0)
target_compile_options(voq_pch_test_widgets PRIVATE -g0)

# voq_use_pch(<target> core|widgets|test_core|test_widgets)
function(voq_use_pch target kind)
  if(NOT VOQ_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM voq_pch_${kind})
  # The moc collection of a test is empty, and small in the others where it is not:
  # the header would cost it more than it saves.
  if(kind MATCHES "^test_")
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# voq_links_widgets(<out> <targets>...): whether Qt5::Widgets is among the targets
# or what they link, so a test gets the header set that its include paths can take.
function(voq_links_widgets out)
  set(pending ${ARGN})
  set(seen)
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL "Qt5::Widgets")
      set(found TRUE)
    else()
      get_target_property(imported ${item} IMPORTED)
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
      if(links AND NOT imported)
        list(APPEND pending ${links})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
