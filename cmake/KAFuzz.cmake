# Fuzz targets. With KA_FUZZ=ON (clang only) they are libFuzzer programs and every library is built
# with the fuzzer's coverage instrumentation, so a target gets feedback from the code it tests, not
# just from its own file. In any build with tests they are linked with a plain driver that replays
# their corpus, so the kept inputs run in the normal and the sanitizer builds without a third build.
#
# ka_add_fuzzer(<name> SOURCES <file>... LIBS <target>... CORPUS <dir>): the fuzz program, and a test
# (label "fuzz") that runs it once over each input of its seed corpus. Inputs that once found a fault
# are kept in the corpus, so a regression fails the tests.
set(KA_FUZZ_TARGETS OFF)
if(KA_FUZZ OR KA_BUILD_TESTS)
  set(KA_FUZZ_TARGETS ON)
endif()
if(KA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KA_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(KA_FUZZ_TARGETS)
  # Targets in the framework folders are declared before tests/ turns testing on.
  enable_testing()
endif()

function(ka_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(KA_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/framework/testing/FuzzReplay.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  file(GLOB inputs CONFIGURE_DEPENDS ${F_CORPUS}/*)
  # Where the seeds are, for longer runs that start from them (scripts/fuzz.sh SECONDS).
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-corpus/${name} "${F_CORPUS}")
  add_test(NAME ${name}_corpus COMMAND ${name} -rss_limit_mb=4096 ${inputs})
  set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz ENVIRONMENT "KA_BACKEND=headless")
endfunction()
