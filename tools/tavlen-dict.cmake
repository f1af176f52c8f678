# tavlen-dict: the engine on the command line, built beside the program.
add_executable(tavlen-dict ${CMAKE_CURRENT_LIST_DIR}/tavlen-dict.cpp)
target_link_libraries(tavlen-dict PRIVATE rhyme sheet tavlen_warnings)
set_target_properties(tavlen-dict PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
install(TARGETS tavlen-dict RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
tavlen_install_gzipped(${CMAKE_CURRENT_LIST_DIR}/tavlen-dict.1 ${CMAKE_INSTALL_MANDIR}/man1)
