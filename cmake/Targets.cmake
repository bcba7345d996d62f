# One short call for each kind of target.
#
# All of them take SOURCES, a list of files and folders (by default the calling folder), and EXCLUDE, files and folders
# to leave out of it. A folder stands for every source below it. QT runs moc and rcc over the sources.

include(GoogleTest)

# Everything that is found at run time and not by the linker: libraries loaded by name and their registrations.
add_custom_target(runtime ALL)

function(_corvath_expand result)
    set(files)
    foreach(entry IN LISTS ARGN)
        get_filename_component(path ${entry} ABSOLUTE)
        if(IS_DIRECTORY ${path})
            file(GLOB_RECURSE found CONFIGURE_DEPENDS ${path}/*.cpp ${path}/*.h ${path}/*.qrc)
            list(APPEND files ${found})
        else()
            list(APPEND files ${path})
        endif()
    endforeach()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# Gives a target the sources that the caller's parsed arguments name.
function(_corvath_add_sources target)
    if(NOT arg_SOURCES)
        set(arg_SOURCES .)
    endif()
    _corvath_expand(files ${arg_SOURCES})
    _corvath_expand(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM files ${excluded} "")
    target_sources(${target} PRIVATE ${files})
    target_include_directories(${target} PRIVATE .)
    if(arg_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
endfunction()

# Adds every subfolder that has a CMakeLists.txt.
function(corvath_add_subfolders)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        get_filename_component(folder ${list} DIRECTORY)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# corvath_library(<Name> SHARED|STATIC [QT] [SERVER] [PUBLIC <library>...] [PRIVATE <library>...])
#
# Others see only the headers in include/. A shared library is linked from <Name>Internals, which is the target to give
# further compile options, and which a test links instead of <Name> to reach what is not exported.
# SERVER has the build run the library's DllRegisterServer and ship the outcome with the registry defaults.
function(corvath_library name kind)
    cmake_parse_arguments(arg "QT;SERVER" "" "SOURCES;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} ${kind})
    target_include_directories(${name} PUBLIC include)
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC})
    if(kind STREQUAL "STATIC")
        _corvath_add_sources(${name})
        target_link_libraries(${name} PRIVATE ${arg_PRIVATE})
        return()
    endif()

    add_library(${name}Internals OBJECT)
    _corvath_add_sources(${name}Internals)
    target_include_directories(${name}Internals PUBLIC . include)
    target_link_libraries(${name}Internals PUBLIC ${arg_PUBLIC} ${arg_PRIVATE})
    target_link_libraries(${name} PRIVATE ${name}Internals VersionMarker)
    # Calls inside a library stay inside it, though several export the same entry points.
    if(NOT arg_QT)
        target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
    endif()
    add_dependencies(runtime ${name})
    install(TARGETS ${name} DESTINATION ${CORVATH_LIBRARY_SUBDIR})

    if(arg_SERVER)
        set(registration ${CORVATH_DATA_DIR}/registry/${name}.classes.json)
        add_custom_command(OUTPUT ${registration}
            COMMAND corvath-register $<TARGET_FILE:${name}> ${registration}
            DEPENDS corvath-register ${name} VERBATIM)
        add_custom_target(${name}Registration DEPENDS ${registration})
        add_dependencies(runtime ${name}Registration)
    endif()
endfunction()

# corvath_program(<name> [QT] [LINK <library>...])
function(corvath_program name)
    cmake_parse_arguments(arg "QT" "" "SOURCES;EXCLUDE;LINK" ${ARGN})
    add_executable(${name})
    _corvath_add_sources(${name})
    target_link_libraries(${name} PRIVATE ${arg_LINK} VersionMarker SanitizerSuppressions)
    install(TARGETS ${name} DESTINATION bin)
endfunction()

# corvath_helper(<name> <folder> SOURCES <file>... [LINK <library>...])
#
# A small program that the build or a test runs. It lives in build/<preset>/<folder>/ and is not installed.
function(corvath_helper name folder)
    cmake_parse_arguments(arg "" "" "SOURCES;EXCLUDE;LINK" ${ARGN})
    _corvath_uninstalled_program(${name} ${folder} ${arg_LINK})
endfunction()

function(_corvath_uninstalled_program name folder)
    add_executable(${name})
    _corvath_add_sources(${name})
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
endfunction()

# What tests, benchmarks and fuzz targets have in common.
# LOADS names the libraries that it finds at run time, so that building it alone is enough to run it.
function(_corvath_tool name folder)
    _corvath_uninstalled_program(${name} ${folder} ${arg_LINK} SanitizerSuppressions)
    foreach(library Mordane ${arg_LOADS})
        add_dependencies(${name} ${library})
        if(TARGET ${library}Registration)
            add_dependencies(${name} ${library}Registration)
        endif()
    endforeach()
endfunction()

# corvath_test(<Name> [QT] [THREADS] [LINK <library>...] [LOADS <library>...])
#
# A GoogleTest program whose cases carry the name of their folder under tests/ as CTest label.
# QT runs them under an offscreen QApplication. THREADS has them run under the thread sanitizer too.
function(corvath_test name)
    cmake_parse_arguments(arg "QT;THREADS" "" "SOURCES;EXCLUDE;LINK;LOADS" ${ARGN})
    if(CORVATH_THREAD_TESTS_ONLY AND NOT arg_THREADS)
        return()
    endif()
    if(arg_QT)
        list(APPEND arg_LINK QtTestMain)
    else()
        list(APPEND arg_LINK TestMain)
    endif()
    _corvath_tool(${name} test-bin)
    add_dependencies(tests ${name})

    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" label ${folder})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        TEST_PREFIX ${label}. PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()

# corvath_benchmark(<Name> [QT] [LINK <library>...] [LOADS <library>...])
function(corvath_benchmark name)
    cmake_parse_arguments(arg "QT" "" "SOURCES;EXCLUDE;LINK;LOADS" ${ARGN})
    list(APPEND arg_LINK BenchMain)
    _corvath_tool(${name} bench-bin)
    add_dependencies(benchmarks ${name})
endfunction()

# corvath_fuzzer(<name> SOURCES <file>... [LINK <library>...] [LOADS <library>...])
#
# A libFuzzer program, and a test that replays its seeds, the files in seeds/<name>/.
function(corvath_fuzzer name)
    cmake_parse_arguments(arg "" "" "SOURCES;EXCLUDE;LINK;LOADS" ${ARGN})
    list(APPEND arg_LINK FuzzSupport)
    _corvath_tool(${name} fuzz-bin)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
    add_test(NAME fuzz.${name} COMMAND ${name} -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# corvath_ship(<pattern>...)
#
# Copies the matching files of the calling folder, under the same relative names, to the shipped data folder.
function(corvath_ship)
    file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
    foreach(file IN LISTS files)
        configure_file(${file} ${CORVATH_DATA_DIR}/${file} COPYONLY)
    endforeach()
endfunction()
