# The two programs. Both take their entry point, WinMain, from their own
# library (Sheetwright's from sheet_swonly_app, Sheetpress's from
# sheet_printmgr); the linker is told to pull it in, since only the C
# runtime's startup code, linked after the libraries, refers to it.
foreach(program IN ITEMS Sheetwright Sheetpress)
  add_executable(${program} WIN32 $<TARGET_OBJECTS:sheet_resources>)
  set_target_properties(${program} PROPERTIES LINKER_LANGUAGE CXX
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  target_link_options(${program} PRIVATE -Wl,--undefined=WinMain)
endforeach()
# Sheetwright starts its print manager from the plug-in folder of the
# program folder (the build folder plays it).
set_target_properties(Sheetpress PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/PlugIns/Sheetwright")
sheet_link_program(Sheetwright sheetwright)
sheet_link_program(Sheetpress printmgr)

# The end-to-end tests start the programs.
function(sheet_programs_before_tests)
  foreach(test IN ITEMS test_app test_dialogs test_layout test_printmgr)
    if(TARGET ${test})
      add_dependencies(${test} Sheetwright Sheetpress)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL sheet_programs_before_tests)
