# The three kinds of target that the project is made of.

# The sources of the given folders (this one when none is given) and of their sub-folders. A sub-folder with a
# CMakeLists.txt of its own makes its own targets and is left out.
function(emissor_sources result)
    set(folders ${ARGN})
    if(NOT folders)
        set(folders .)
    endif()
    list(TRANSFORM folders APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    list(TRANSFORM folders APPEND "/*/CMakeLists.txt" OUTPUT_VARIABLE patterns)
    file(GLOB projects CONFIGURE_DEPENDS ${patterns})
    foreach(project IN LISTS projects)
        cmake_path(GET project PARENT_PATH folder)
        file(GLOB_RECURSE theirs "${folder}/*.cpp")
        list(REMOVE_ITEM sources ${theirs})
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# emissor_library(name [FOLDERS ...] [PUBLIC libraries...] [PRIVATE libraries...])
function(emissor_library name)
    cmake_parse_arguments(arg "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
    emissor_sources(sources ${arg_FOLDERS})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# emissor_tests(name [FOLDERS ...] LINK libraries...): the program <name>_tests, under the CTest label <name>.
function(emissor_tests name)
    cmake_parse_arguments(arg "" "" "FOLDERS;LINK" ${ARGN})
    emissor_sources(sources ${arg_FOLDERS})
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${arg_LINK} test_support GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${name} TIMEOUT 300)
endfunction()

# emissor_bench(name libraries...): bench/<name>.cpp. CTest runs its short pass, which asserts no timing.
function(emissor_bench name)
    add_executable(bench_${name} ${name}.cpp)
    target_include_directories(bench_${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(bench_${name} PRIVATE ${ARGN})
    add_dependencies(benchmarks bench_${name})
    add_test(NAME bench.${name} COMMAND bench_${name} --short)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench TIMEOUT 300)
endfunction()
