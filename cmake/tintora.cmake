# tintora_library(NAME DEPS dep... PRIVATE_DEPS dep...): a static library
# from every .cpp of the calling folder, with src/ as its include root. Each
# folder of src/ is one library that links only to the levels below it
# (DEPS, which its callers see too) and to the outside libraries it wraps
# (PRIVATE_DEPS: their headers stay inside it, so that code above cannot
# include them).
#
# Only src/platform talks to SDL and GL. Above it, the GLES header declares
# no functions (GL_GLES_PROTOTYPES=0), so a GL call from app code does not
# compile; SDL's headers are not on its include path at all.
function(tintora_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  tintora_platform_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PUBLIC TINTORA_ASSET_DIR="${TINTORA_ASSET_DIR}")
  if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/src/platform(/|$)")
    tintora_app_layer(${name})
  endif()
endfunction()

# Where the desktop and the browser differ, a unit has two files: NAME_desktop.cpp
# and NAME_web.cpp; each build keeps its own.
function(tintora_platform_sources var)
  if(EMSCRIPTEN)
    list(FILTER ${var} EXCLUDE REGEX "_desktop\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_web\\.cpp$")
  endif()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# Marks a target as app code: no GL functions declared (see above).
function(tintora_app_layer target)
  target_compile_definitions(${target} PRIVATE GL_GLES_PROTOTYPES=0)
endfunction()

# tintora_test_folder(NAME DEPS dep...): one GoogleTest program from every
# .cpp of the calling folder, registered with CTest case by case, each case
# labelled with the program's name (ctest -L test_painting).
function(tintora_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  tintora_platform_sources(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  if(EMSCRIPTEN)
    # One run of the whole program under node, its files in memory.
    target_link_options(${name} PRIVATE -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
      -sPTHREAD_POOL_SIZE=16 -sENVIRONMENT=node,worker)
    # This Emscripten's loader mistakes a file for an address when node has fetch.
    add_test(NAME ${name} COMMAND node --no-experimental-fetch "$<TARGET_FILE:${name}>"
             "--gtest_filter=-${TINTORA_WEB_DESKTOP_ONLY_TESTS}")
    set_tests_properties(${name} PROPERTIES LABELS ${name})
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;TINTORA_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
               LABELS ${name})
endfunction()
