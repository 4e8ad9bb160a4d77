# voq_test(<name> SOURCES <files>... [LIBS <targets>...] [LABELS <labels>...]
#          [TIMEOUT <seconds>] [ENV <VAR=value>...] [CORE_ONLY])
# CORE_ONLY: the test needs the core's process-wide objects but no database.
# A QtTest executable run by tests/run-isolated.sh: a copy of it runs from a fresh
# application directory with its own settings, temporary folder and home.
function(voq_test name)
  cmake_parse_arguments(ARG "CORE_ONLY" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_CORE_ONLY)
    set(globals voq_globals_core)
  else()
    set(globals voq_globals)
  endif()
  target_link_libraries(${name} PRIVATE ${globals} voq_test_support ${ARG_LIBS} Qt5::Test)
  voq_links_widgets(draws ${ARG_LIBS})
  if(draws)
    voq_use_pch(${name} test_widgets)
  elseif(NOT "Qt5::Gui" IN_LIST ARG_LIBS)
    voq_use_pch(${name} test_core)
  endif()
  # A test that links the GUI module without Widgets fits neither header.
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
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOQ_BUILD_DIR=${CMAKE_BINARY_DIR};VOQ_SOURCE_DIR=${CMAKE_SOURCE_DIR};${VOQ_SANITIZER_ENV};${ARG_ENV}")
endfunction()

# voq_gallery(<name> SOURCES <files>... [LIBS <targets>...])
# Not a test: a program that shows widgets under Xvfb and saves a screenshot, for a
# person to look at. Built only with VOQ_GALLERIES (the test command turns it on).
# Registered as a smoke run: it passes when it starts, draws and saves, and asserts
# nothing else (label smoke; neither unit nor asan, as it has no sanitizers).
function(voq_gallery name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VOQ_GALLERIES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS "smoke" TIMEOUT 300 ENVIRONMENT "${VOQ_SANITIZER_ENV}")
endfunction()

# voq_fuzz_target(<name> SOURCES <files>... [LIBS <targets>...])
# A test run under AddressSanitizer and UBSan in the normal build: the few sources
# it needs are compiled into the executable with the sanitizers.
function(voq_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS "unit;asan" TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endfunction()
