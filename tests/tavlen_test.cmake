# The X server the GUI tests share: started once per ctest run by the setup
# test of the fixture "xserver" and ended by its cleanup test; each test that
# needs a display requires the fixture and runs through tests/xserver.sh,
# which sets DISPLAY. RUN_SERIAL: the tests share the pointer, the focus and
# the clipboards of that one server. The fixture's own tests carry the "gui"
# label so that the tests without a display leave them out.
# Cache entries, so that the benchmarks' folder sees them too.
set(TAVLEN_XSERVER_DIR ${CMAKE_BINARY_DIR}/xserver CACHE INTERNAL "")
set(TAVLEN_XSERVER_SCRIPT ${PROJECT_SOURCE_DIR}/tests/xserver.sh CACHE INTERNAL "")
if(NOT TAVLEN_ENGINE_ONLY)
  add_test(NAME xserver_start COMMAND bash ${TAVLEN_XSERVER_SCRIPT} start ${TAVLEN_XSERVER_DIR})
  add_test(NAME xserver_stop COMMAND bash ${TAVLEN_XSERVER_SCRIPT} stop ${TAVLEN_XSERVER_DIR})
  set_tests_properties(xserver_start PROPERTIES FIXTURES_SETUP xserver LABELS gui TIMEOUT 30)
  set_tests_properties(xserver_stop PROPERTIES FIXTURES_CLEANUP xserver LABELS gui TIMEOUT 30)
endif()

# A test that saves settings or recovery files without naming its own folder
# would write them into the home of whoever runs the tests: each test gets
# folders of its own in the build tree instead.
function(tavlen_keep_out_of_home name)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "XDG_CONFIG_HOME=${home}/config" "XDG_STATE_HOME=${home}/state")
endfunction()

# tavlen_add_display_test(NAME COMMAND...): a test run with the shared X server.
function(tavlen_add_display_test name)
  add_test(NAME ${name} COMMAND bash ${TAVLEN_XSERVER_SCRIPT} run ${TAVLEN_XSERVER_DIR} ${ARGN}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED xserver RUN_SERIAL TRUE)
  tavlen_keep_out_of_home(${name})
endfunction()

# tavlen_add_tests(LIBS... LABELS... [NO_DISPLAY name...]): one test program
# per *_test.cpp file of the calling folder. With the label "gui" they run
# with the shared X server, except those named after NO_DISPLAY. Files named
# *_format_test.cpp also get the "sanitize" label so they run again under
# ASan and UBSan.
function(tavlen_add_tests)
  cmake_parse_arguments(T "" "" "LIBS;LABELS;NO_DISPLAY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest tavlen_warnings)
    if("gui" IN_LIST T_LABELS AND NOT name IN_LIST T_NO_DISPLAY)
      tavlen_add_display_test(${name} $<TARGET_FILE:${name}>)
    else()
      add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
      tavlen_keep_out_of_home(${name})
    endif()
    set(labels ${T_LABELS})
    if(name MATCHES "_format_test$")
      list(APPEND labels sanitize)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 900)
  endforeach()
endfunction()
