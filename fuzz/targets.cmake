# libFuzzer targets, one program each. The top-level CMakeLists.txt includes
# this file at its end when configured with -DTINTORA_FUZZ=ON (fuzz/run does
# that under build-fuzz/). Each target links libFuzzer's main and the
# sanitizers; the libraries it drives carry the coverage hooks.
function(tintora_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} "${CMAKE_CURRENT_LIST_DIR}/${name}.cpp")
  target_include_directories(fuzz_${name} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

tintora_fuzz_target(record_read DEPS platform_store)
# The draft path: the records' extras, the strokes chunk and the stroke log.
if(TARGET tintora_painting)
  tintora_fuzz_target(draft_read DEPS tintora_painting)
endif()
# The scene-file loader joins once its library exists.
if(TARGET platform_scene AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/scene_load.cpp")
  tintora_fuzz_target(scene_load DEPS platform_scene)
  target_include_directories(fuzz_scene_load PRIVATE "${PROJECT_SOURCE_DIR}/tests")
endif()
