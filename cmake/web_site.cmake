# The web version's site: `site/` in the build folder holds index.html, the
# program's .js, .wasm and worker .js, and the assets' package (.data),
# static files that any web server can host with two headers (the README's
# "In the browser").
set(site "${CMAKE_BINARY_DIR}/site")
set(web_dir "${PROJECT_SOURCE_DIR}/src/platform/web")
# Threads on Web Workers: a pool made before main starts, so that a wait on
# the main thread for a worker never waits for a worker still to be made.
set(TINTORA_WEB_THREADS 24 CACHE STRING "Workers made ahead for the app's threads")

# The assets without their sources, packed for the program's file system
# at the place an installed binary looks (share/tintora beside bin/).
set(staged "${CMAKE_BINARY_DIR}/web-assets")
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
list(FILTER asset_files EXCLUDE REGEX "/src/")
# The colouring pictures are large and wanted only from the catalogue on:
# the package holds their heads (their size), the site the whole files,
# which the page fetches after the start (platform/store/fetched_asset.h).
add_custom_command(OUTPUT "${staged}/stamp"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${staged}/share" "${site}/share"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/assets" "${staged}/share/tintora"
  COMMAND find "${staged}/share/tintora" -type d -name src -prune -exec rm -rf {} +
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/packaging/icons/64x64/com.veltra.tintora.png" "${site}/icon.png"
  COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/web_picture_heads.sh" "${staged}/share/tintora/pictures" "${site}/share/tintora/pictures"
  COMMAND ${CMAKE_COMMAND} -E touch "${staged}/stamp"
  DEPENDS ${asset_files}
  COMMENT "Staging the assets for the web version")
add_custom_target(web_assets DEPENDS "${staged}/stamp")
add_dependencies(tintora web_assets)

set(TINTORA_WEB_FONT /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
if(NOT EXISTS "${TINTORA_WEB_FONT}")
  message(FATAL_ERROR "${TINTORA_WEB_FONT} is missing: install fonts-comic-neue")
endif()

set_target_properties(tintora PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${site}" OUTPUT_NAME "index")
target_link_options(tintora PRIVATE
  "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--preload-file ${staged}/share@/share"
  # The UI's font, where the desktop finds it (fonts-comic-neue).
  "SHELL:--preload-file ${TINTORA_WEB_FONT}@${TINTORA_WEB_FONT}"
  -lidbfs.js
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sMAXIMUM_MEMORY=2147483648
  -sPTHREAD_POOL_SIZE=${TINTORA_WEB_THREADS}
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_tintora_locate,_tintora_page_visibility]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS]"
  # SDL's audio resumes the page's audio at the first touch (read from a
  # file: the names begin with "$", which no shell may see).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json"
  # The HTML minifier of this Emscripten crashes.
  -sMINIFY_HTML=0
  # This Emscripten's optimiser (binaryen 108) breaks the program in its
  # post-link pass over tail calls: the link runs none, and the program is
  # optimised after it without that pass (below).
  -O0 -sASSERTIONS=0)
set(wasm_features --mvp-features --enable-threads --enable-mutable-globals --enable-bulk-memory --enable-sign-ext --enable-tail-call)
add_custom_command(TARGET tintora POST_BUILD
  COMMAND wasm-opt "${site}/index.wasm" ${wasm_features} -O3 --low-memory-unused --zero-filled-memory
          --strip-debug --strip-producers -o "${site}/index.wasm"
  COMMENT "Optimising the web program")
set_property(TARGET tintora APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html" "${web_dir}/pre.js" "${staged}/stamp")
