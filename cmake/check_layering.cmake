# The layering of the sources, run as a test (cmake -DSOURCE_DIR=... -P):
# - no source of the design model, the design files, plan drawing, the door
#   and window builder, 3D generation or the 3D view includes the frame's
#   header app/app.h (what they need of the frame is in
#   model/ui_services.h, the current design in model/document.h);
# - the headers of those folders include only headers of their own folder
#   and of the model.
set(lower model files plan scene openings view3d)
set(faults)
foreach(sub IN LISTS lower)
  file(GLOB sources "${SOURCE_DIR}/src/${sub}/*.cpp" "${SOURCE_DIR}/src/${sub}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header STREQUAL "app/app.h")
        list(APPEND faults "${rel} includes app/app.h")
      elseif(source MATCHES "\\.h$" AND NOT header MATCHES "^(model|${sub})/")
        list(APPEND faults "${rel} (a header) includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering faults:\n  ${text}")
endif()
message(STATUS "Layering holds")
