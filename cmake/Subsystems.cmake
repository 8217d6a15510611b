# Each folder of app/ builds its logic files into one static library kelvarn_<name> of the core.
# Screen files (…Screen, …Page, …Dialog, …View, …Delegate) are left to the application module, so the core
# never sees a widget.
set(KELVARN_SCREEN_FILE_REGEX "(Screen|Page|Dialog|View|Delegate)\\.(cpp|h)$")

function(kelvarn_subsystem name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER sources EXCLUDE REGEX "${KELVARN_SCREEN_FILE_REGEX}")
    add_library(kelvarn_${name} STATIC ${sources})
    target_include_directories(kelvarn_${name} PUBLIC
        ${CMAKE_SOURCE_DIR}/app ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(kelvarn_${name}
        PUBLIC kelvarn_policy Qt6::Core Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network
               ${ARG_LIBS})
    set_target_properties(kelvarn_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set_property(GLOBAL APPEND PROPERTY KELVARN_SUBSYSTEM_LIBS kelvarn_${name})
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(kelvarn_add_subfolders)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(child IN_LIST ARG_EXCLUDE)
            continue()
        endif()
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# Adds a GoogleTest executable test_<name> from every .cpp of the current folder; the shared
# main starts a QCoreApplication so coroutines, sockets and timers work inside tests. WIDGETS
# tests drive the application's screens: they get a QApplication and the module, and exist only
# when the module is built.
function(kelvarn_test name)
    cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
    if(ARG_WIDGETS AND NOT KELVARN_WITH_WIDGETS)
        return()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(test_${name} ${sources})
    if(ARG_WIDGETS)
        target_link_libraries(test_${name} PRIVATE kelvarn_widgettestsupport ${ARG_LIBS})
    else()
        target_link_libraries(test_${name} PRIVATE kelvarn_testsupport ${ARG_LIBS})
    endif()
    gtest_discover_tests(test_${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()

# Adds a Google Benchmark executable bench_<name> from every .cpp of the current folder; with
# QT_MAIN it gets the shared main that starts a QCoreApplication first, with WIDGETS_MAIN the same
# main with a QApplication, offscreen, in the application's look.
function(kelvarn_bench name)
    cmake_parse_arguments(ARG "QT_MAIN;WIDGETS_MAIN" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(ARG_QT_MAIN OR ARG_WIDGETS_MAIN)
        list(APPEND sources ${CMAKE_SOURCE_DIR}/bench/support/QtBenchMain.cpp)
    endif()
    add_executable(bench_${name} ${sources})
    target_link_libraries(bench_${name} PRIVATE kelvarn_policy ${ARG_LIBS})
    if(ARG_WIDGETS_MAIN)
        target_compile_definitions(bench_${name} PRIVATE KELVARN_BENCH_WIDGETS)
    endif()
endfunction()
