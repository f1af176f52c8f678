# tavlen_add_tests(LIBS... LABELS...): one test program per *_test.cpp file of
# the calling folder. Files named *_format_test.cpp also get the "sanitize"
# label so they run again under ASan and UBSan.
function(tavlen_add_tests)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest tavlen_warnings)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set(labels ${T_LABELS})
    if(name MATCHES "_format_test$")
      list(APPEND labels sanitize)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 900)
  endforeach()
endfunction()
