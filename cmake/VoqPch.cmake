# Precompiled headers, made once per kind and reused by every library and test:
# voq_pch_core for what links no GUI module, voq_pch_widgets for the rest.
# The headers read no QT_<module>_LIB macro, so one build fits every target.
# Targets with other compile flags (sanitizers, -O0) keep compiling without them.
# VOQ_PCH=OFF builds without them, to measure what they bring.
option(VOQ_PCH "Precompiled headers for the libraries and tests" ON)
foreach(kind IN ITEMS core widgets)
  add_library(voq_pch_${kind} OBJECT "${CMAKE_SOURCE_DIR}/cmake/pch/pch.cpp")
  # Named by include path, not by absolute path, so a clone elsewhere hits the compiler cache.
  target_precompile_headers(voq_pch_${kind} PRIVATE "<cmake/pch/${kind}.h>")
  set_target_properties(voq_pch_${kind} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endforeach()
target_link_libraries(voq_pch_core PRIVATE Qt5::Core)
target_link_libraries(voq_pch_widgets PRIVATE Qt5::Widgets)

# voq_use_pch(<target> core|widgets)
function(voq_use_pch target kind)
  if(NOT VOQ_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM voq_pch_${kind})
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
