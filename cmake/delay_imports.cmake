# Delay-loaded system DLLs: a program that imports a DLL the usual way pays
# for loading it, and every DLL it imports in turn, before WinMain runs; a
# delay-loaded one is loaded by the first call into it. The common dialogs
# (which bring the shell, its helpers and the print spooler) and the common
# controls (the tooltips, made on the first mouse move, and the property
# sheets) are not needed to show the first window, so they load when first
# used.
#
# Only a DLL whose functions take integers and pointers alone may be named
# here: the first call of each function goes through a stub of dlltool's
# that keeps the four integer argument registers while it loads the DLL,
# but not the floating-point ones (xmm0 to xmm3), so a float or double
# argument of that first call would arrive spoiled. That rules out OpenGL
# (glFrustum, glColor3f ...).
#
# For each DLL, an import library whose entries load the DLL on first call
# is made with dlltool from the names that the toolchain's own import
# library exports; it is linked before the usual import library, which
# still serves anything it does not hold. The helper that loads the DLL
# (__delayLoadHelper2) comes with the mingw-w64 runtime.
#   sheet_delay_import_libs(OUT dll...) sets OUT to the libraries' paths.
function(sheet_delay_import_libs out)
  set(folder "${CMAKE_BINARY_DIR}/delayimp")
  file(MAKE_DIRECTORY "${folder}")
  get_filename_component(bin "${CMAKE_CXX_COMPILER}" DIRECTORY)
  find_program(SHEET_DLLTOOL NAMES x86_64-w64-mingw32-dlltool HINTS "${bin}" REQUIRED)
  find_program(SHEET_NM NAMES x86_64-w64-mingw32-nm HINTS "${bin}" REQUIRED)
  set(libs)
  foreach(dll IN LISTS ARGN)
    set(lib "${folder}/lib${dll}_delay.a")
    find_file(SHEET_IMPORT_LIB_${dll} NAMES "lib${dll}.a" PATHS /usr/x86_64-w64-mingw32/lib
              NO_DEFAULT_PATH REQUIRED)
    set(source "${SHEET_IMPORT_LIB_${dll}}")
    if(NOT EXISTS "${lib}" OR "${source}" IS_NEWER_THAN "${lib}")
      execute_process(COMMAND "${SHEET_NM}" "${source}" OUTPUT_VARIABLE symbols
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "cannot list the exports of ${source}")
      endif()
      # Functions only: an entry of the form "I __imp_Name"; data cannot be
      # reached through a delay-load thunk and none is used.
      string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@?$]+" entries "${symbols}")
      list(TRANSFORM entries REPLACE " I __imp_" "")
      list(REMOVE_DUPLICATES entries)
      list(FILTER entries EXCLUDE REGEX "^(dw|_)")
      string(REPLACE ";" "\n" names "${entries}")
      file(WRITE "${folder}/${dll}.def" "LIBRARY ${dll}.dll\nEXPORTS\n${names}\n")
      execute_process(COMMAND "${SHEET_DLLTOOL}" --input-def "${folder}/${dll}.def"
                              --dllname "${dll}.dll" --output-delaylib "${lib}"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "cannot make the delay-load library of ${dll}")
      endif()
    endif()
    list(APPEND libs "${lib}")
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
