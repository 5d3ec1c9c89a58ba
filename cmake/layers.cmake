# The layer order of src/, read from the README's line that starts
# "Layers, bottom up:" (the folders named in order, separated by commas,
# the line ending with a full stop).
#   sheet_read_layers(<readme> <variable>)
# sets <variable> to the folders, lowest first; a README without the line,
# or a line that names a folder twice, is a fatal error.
function(sheet_read_layers readme variable)
  file(STRINGS "${readme}" lines REGEX "^Layers, bottom up:")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${readme} has ${count} lines starting \"Layers, bottom up:\" (one wanted)")
  endif()
  string(REGEX REPLACE "^Layers, bottom up:[ \t]*" "" text "${lines}")
  string(REGEX REPLACE "\\.[ \t]*$" "" text "${text}")
  string(REPLACE "`" "" text "${text}")
  string(REGEX REPLACE "[ \t]*,[ \t]*" ";" layers "${text}")
  set(seen)
  foreach(layer IN LISTS layers)
    if(NOT layer MATCHES "^[a-z0-9_]+$")
      message(FATAL_ERROR "${readme}: \"${layer}\" in the layer line is no folder name")
    endif()
    if(layer IN_LIST seen)
      message(FATAL_ERROR "${readme}: the layer line names ${layer} twice")
    endif()
    list(APPEND seen ${layer})
  endforeach()
  set(${variable} ${layers} PARENT_SCOPE)
endfunction()

# Layers that neither check holds to yet.
set(SHEET_LAYERS_PENDING)
