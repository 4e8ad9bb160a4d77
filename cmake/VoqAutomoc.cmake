# voq_automoc_where_needed(): turns moc off for every target of the build whose
# sources hold no Q_OBJECT, Q_GADGET or Q_NAMESPACE. With moc on, each target gets a
# moc collection unit to compile even when it is empty.
# The sources of a target left without moc are configure dependencies: the one
# that gains a Q_OBJECT reruns this scan on the next build, instead of failing to
# link until someone reconfigures. Those of targets with moc are not, so editing
# them never reruns the configuration.
function(voq_automoc_where_needed)
  set(pending "${CMAKE_SOURCE_DIR}")
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(automoc ${target} AUTOMOC)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR NOT automoc)
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      set(needed FALSE)
      set(scanned)
      foreach(source IN LISTS sources)
        if(source MATCHES "\\$<")
          set(needed TRUE) # a generator expression: cannot be read here
          break()
        endif()
        if(NOT IS_ABSOLUTE "${source}")
          set(source "${source_dir}/${source}")
        endif()
        if(NOT source MATCHES "\\.(h|cpp)$" OR NOT EXISTS "${source}")
          continue()
        endif()
        # The build's own files (the unity batches) change only by configuring.
        string(FIND "${source}" "${CMAKE_BINARY_DIR}/" generated)
        if(NOT generated EQUAL 0)
          list(APPEND scanned "${source}")
        endif()
        file(STRINGS "${source}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(hits)
          set(needed TRUE)
          break()
        endif()
      endforeach()
      if(NOT needed)
        set_property(TARGET ${target} PROPERTY AUTOMOC OFF)
        # On the calling directory: the others have finished their configuration.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scanned})
      endif()
    endforeach()
  endwhile()
endfunction()
