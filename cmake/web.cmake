# The outside libraries of the web build (Emscripten): the same target names
# as the desktop's pkg-config ones, over the static libraries that
# tools/web-deps builds from Debian's source packages into its cache
# (TINTORA_WEB_PREFIX, its include/ and lib/).
set(TINTORA_WEB_PREFIX "" CACHE PATH "The prefix tools/web-deps printed")
if(NOT EXISTS "${TINTORA_WEB_PREFIX}/done")
  message(FATAL_ERROR "TINTORA_WEB_PREFIX (${TINTORA_WEB_PREFIX}) holds no web libraries: configure through tools/web-build, which runs tools/web-deps first")
endif()
set(web_inc "${TINTORA_WEB_PREFIX}/include")
set(web_lib "${TINTORA_WEB_PREFIX}/lib")

# tintora_web_library(NAME include-dir... LIBS lib...): an imported target.
function(tintora_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
endfunction()

tintora_web_library(PkgConfig::SDL2 INCLUDES "${web_inc}/SDL2" LIBS "${web_lib}/libSDL2.a")
tintora_web_library(PkgConfig::SDL2_MIXER INCLUDES "${web_inc}/SDL2" LIBS "${web_lib}/libSDL2_mixer.a" PkgConfig::SDL2)
tintora_web_library(PkgConfig::SDL2_TTF INCLUDES "${web_inc}/SDL2" LIBS "${web_lib}/libSDL2_ttf.a"
  "${web_lib}/libfreetype.a" "${web_lib}/libz.a" PkgConfig::SDL2)
# WebGL 2 speaks OpenGL ES 3.0; Emscripten's own headers declare it.
tintora_web_library(PkgConfig::GLES)
tintora_web_library(PkgConfig::SQLITE INCLUDES "${web_inc}" LIBS "${web_lib}/libsqlite3.a")
tintora_web_library(PkgConfig::SPNG INCLUDES "${web_inc}" LIBS "${web_lib}/libspng.a" "${web_lib}/libz.a")
tintora_web_library(PkgConfig::DEFLATE INCLUDES "${web_inc}" LIBS "${web_lib}/libdeflate.a")
tintora_web_library(PkgConfig::ZLIB INCLUDES "${web_inc}" LIBS "${web_lib}/libz.a")
tintora_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_inc}")
tintora_web_library(tintora_web_imgui INCLUDES "${web_inc}/imgui" LIBS "${web_lib}/libimgui.a")

# Every object shares memory with the workers that run the app's threads,
# and C++ exceptions are real ones (the store and the loader catch them).
# Routines hand over to one another by tail calls (symmetric transfer):
# WebAssembly's tail calls (Chromium 112, Firefox 121, Safari 18.2).
add_compile_options(-pthread -fexceptions -mtail-call)
# The coroutine names come from <experimental/coroutine> (platform/core/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions -mtail-call)
