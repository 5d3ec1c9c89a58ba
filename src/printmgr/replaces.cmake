# Sources, relative to the project root, whose functions the print manager
# build replaces with its own from src/printmgr. Sheetwright links them;
# Sheetpress links src/printmgr instead.
set(SHEETPRESS_REPLACED_SOURCES
  src/app/winmain.cpp
  src/app/layout_program.cpp
  src/files/layout_program.cpp
  src/layout/launch_sheetpress.cpp
  src/layout/lot_bounds.cpp
)
