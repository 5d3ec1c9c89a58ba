# The link check of the layers: each layer's library, linked whole into a
# small program with only the libraries of the layers below it, leaves no
# symbol undefined (a declaration of an upper layer's function or global in
# a lower layer's file would). A lower layer is checked as Sheetwright builds
# it (sheet_<layer> with sheet_swonly_<layer>); the top layer, printmgr,
# as Sheetpress does (the shared libraries and the print manager's).
# Included by the top CMakeLists.txt once the libraries exist (and
# SHEET_LAYERS, the README's layer order, is set).

set(unit "${CMAKE_BINARY_DIR}/layer_check/main.cpp")
file(CONFIGURE OUTPUT "${unit}" CONTENT "int main() { return 0; }\n" @ONLY)

set(below)
foreach(layer IN LISTS SHEET_LAYERS)
  set(whole)
  if(layer STREQUAL "printmgr")
    set(whole sheet_printmgr)
  else()
    foreach(lib IN ITEMS sheet_${layer} sheet_swonly_${layer})
      if(TARGET ${lib})
        list(APPEND whole ${lib})
      endif()
    endforeach()
  endif()
  if(whole AND NOT layer IN_LIST SHEET_LAYERS_PENDING)
    set(check sheet_layer_${layer})
    add_executable(${check} "${unit}")
    set(libs)
    foreach(lib IN LISTS whole)
      list(APPEND libs "$<TARGET_FILE:${lib}>")
    endforeach()
    set(lower)
    foreach(lib IN LISTS below)
      if(layer STREQUAL "printmgr" AND lib MATCHES "^sheet_swonly_")
        continue()
      endif()
      list(APPEND lower "$<TARGET_FILE:${lib}>")
    endforeach()
    add_dependencies(${check} ${whole} ${below})
    target_link_libraries(${check} PRIVATE
      -Wl,--whole-archive ${libs} -Wl,--no-whole-archive
      -Wl,--start-group ${lower} -Wl,--end-group
      ${SHEET_IMAGE_LIBS} ${SHEET_SYSTEM_LIBS})
  endif()
  foreach(lib IN ITEMS sheet_${layer} sheet_swonly_${layer})
    if(TARGET ${lib})
      list(APPEND below ${lib})
    endif()
  endforeach()
endforeach()
