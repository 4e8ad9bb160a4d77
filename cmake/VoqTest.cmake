# voq_test(<name> SOURCES <files>... [LIBS <targets>...] [LABELS <labels>...]
#          [TIMEOUT <seconds>] [ENV <VAR=value>...])
# A QtTest executable run by tests/run-isolated.sh: a copy of it runs from a fresh
# application directory with its own settings, temporary folder and home.
function(voq_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE voq_globals voq_test_support ${ARG_LIBS} Qt5::Test)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${name}>)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOQ_BUILD_DIR=${CMAKE_BINARY_DIR};VOQ_SOURCE_DIR=${CMAKE_SOURCE_DIR};${ARG_ENV}")
endfunction()
