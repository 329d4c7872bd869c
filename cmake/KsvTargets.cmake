# One static library per subsystem folder and one test program per test folder.
# Sources are globbed through the folder's role sub-folders, so that adding a class pair needs no
# edit here. A sub-folder with a CMakeLists.txt of its own is another target and is left out.

function(ksv_folder_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(nested_list ${nested_lists})
    get_filename_component(nested_dir ${nested_list} DIRECTORY)
    set(kept)
    foreach(source ${sources})
      string(FIND ${source} "${nested_dir}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(ksv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  ksv_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(ksv_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  ksv_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    KSV_SHARED_DIR="${KSV_SHARED_DIR}"
    KSV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KSV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Every test program switches its debug output on itself (tests/TestMain.cpp).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
