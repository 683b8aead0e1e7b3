# Small helpers shared by the folders of src/, tests/ and bench/.

# Adds every listed sub-folder that already has a CMakeLists.txt, so a library,
# a test folder or a benchmark can be added by creating its folder alone.
function(tevra_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tevra_add_test(NAME SOURCES a.cpp ... LIBS lib ... [GUI])
# One Qt Test executable registered with CTest. Widget tests (GUI) run on the
# offscreen platform so they need no display. Each test is labelled with its folder
# under tests/ ("catalogue", "host", "controls", ...); the tests of the folders in
# TEVRA_SANITIZED_TESTS also carry the label "sanitized" and belong to the target
# sanitized_tests, so the checked build compiles and runs those alone.
function(tevra_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  file(RELATIVE_PATH folder ${TEVRA_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  set(labels ${folder})
  if(folder IN_LIST TEVRA_SANITIZED_TESTS)
    list(APPEND labels sanitized)
    add_dependencies(sanitized_tests ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC"
    LABELS "${labels}"
    TIMEOUT 300)
endfunction()

# tevra_windows_resources(TARGET [ICON file.ico])
# On Windows, gives a program the project's manifest (cmake/windows/tevra.manifest) and,
# with ICON, the icon that Explorer and the taskbar show for its file. Nothing elsewhere.
function(tevra_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(R "" "ICON" "" ${ARGN})
  set(rc "1 24 \"${TEVRA_SOURCE_DIR}/cmake/windows/tevra.manifest\"\n")
  if(R_ICON)
    string(APPEND rc "2 ICON \"${R_ICON}\"\n")
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc CONTENT "${rc}")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
