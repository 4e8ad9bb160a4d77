# Builds bench_transfers from this folder in another checkout that lacks it,
# such as the tree before a change, without touching that checkout:
#   cmake -S <checkout> -B <build> -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
#         -DCMAKE_PROJECT_INCLUDE=<this file, as an absolute path>
#   cmake --build <build> --target bench_transfers
# The program lands where this tree puts it: <build>/tests/settings/system/.
set(VOQ_BENCH_TRANSFERS_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(voq_add_bench_transfers)
  if(TARGET bench_transfers)
    return()
  endif()
  add_executable(bench_transfers "${VOQ_BENCH_TRANSFERS_DIR}/bench_transfers.cpp")
  target_link_libraries(bench_transfers PRIVATE voq_globals voq_test_support voq_settings_system Qt5::Test)
  # The one header of this folder it includes, found there when the checkout lacks it.
  configure_file("${VOQ_BENCH_TRANSFERS_DIR}/freshprojects.h"
    "${CMAKE_BINARY_DIR}/bench_transfers_include/tests/settings/system/freshprojects.h" COPYONLY)
  target_include_directories(bench_transfers PRIVATE "${CMAKE_BINARY_DIR}/bench_transfers_include")
  set_target_properties(bench_transfers PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/settings/system")
endfunction()

# After the checkout's own targets, which the program links, are all defined.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL voq_add_bench_transfers)
