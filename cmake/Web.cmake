# The app for a browser page (docs/web.md, "The app in the page"): wordgarden.js, .wasm and
# .data (the assets, preloaded into Emscripten's file system at /assets), loaded by
# web/site/index.html. Configured with Emscripten against the prefix of scripts/web-libs.sh;
# scripts/web.sh builds it and assembles the site around it.
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer SDL2_image SDL2_ttf)
file(GLOB WG_SDL_SOURCES CONFIGURE_DEPENDS src/platform/sdl/*.cpp)
add_library(wg_sdl STATIC ${WG_SDL_SOURCES})
target_link_libraries(wg_sdl PUBLIC wg_standin PkgConfig::SDL)

# The composition of the data, without the scenario runner (a desktop program).
add_library(wg_app STATIC src/app/app_data.cpp src/app/data_dir.cpp src/app/version.cpp)
target_link_libraries(wg_app PUBLIC wg_kinds wg_standin)
target_compile_definitions(wg_app PRIVATE WG_VERSION="${PROJECT_VERSION}")

add_executable(wordgarden-web src/app/web_main.cpp)
target_link_libraries(wordgarden-web PRIVATE wg_app wg_sdl wg_web)
set_target_properties(wordgarden-web PROPERTIES OUTPUT_NAME wordgarden SUFFIX .js)
# EM_ASM's JavaScript names its arguments $0, $1, ...
target_compile_options(wordgarden-web PRIVATE -Wno-dollar-in-identifier-extension)
# The pictures and sounds go in as their pack (tools/pack), made by a wordgarden-pack built for
# the building machine: scripts/web.sh builds it in host/ of this build folder first.
set(WG_PACK_TOOL ${CMAKE_BINARY_DIR}/host/wordgarden-pack CACHE FILEPATH
  "wordgarden-pack built for the building machine, which makes the web build's media.pack")
set(WG_MEDIA_PACK ${CMAKE_BINARY_DIR}/media.pack)
file(GLOB_RECURSE WG_PACKED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*
  ${CMAKE_SOURCE_DIR}/assets/sounds/*)
add_custom_command(OUTPUT ${WG_MEDIA_PACK}
  COMMAND ${WG_PACK_TOOL} ${CMAKE_SOURCE_DIR}/assets ${WG_MEDIA_PACK}
  DEPENDS ${WG_PACK_TOOL} ${WG_PACKED_SOURCES}
  COMMENT "Packing the pictures and sounds into media.pack")
add_custom_target(wg_media_pack DEPENDS ${WG_MEDIA_PACK})
add_dependencies(wordgarden-web wg_media_pack)
# The compact form of the data, which the app reads in place of the JSON files: made by a
# wordgarden-datapack built for the building machine (scripts/web.sh builds it in host/ too)
# at every change of the JSON.
set(WG_DATAPACK ${CMAKE_BINARY_DIR}/host/wordgarden-datapack CACHE FILEPATH
  "wordgarden-datapack built for the building machine, which makes the web build's app.data")
set(WG_COMPACT_DATA ${CMAKE_BINARY_DIR}/app.data)
file(GLOB_RECURSE WG_DATA_JSON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
add_custom_command(OUTPUT ${WG_COMPACT_DATA}
  COMMAND ${WG_DATAPACK} --assets ${CMAKE_SOURCE_DIR}/assets --out ${WG_COMPACT_DATA}
  DEPENDS ${WG_DATAPACK} ${WG_DATA_JSON}
  COMMENT "wordgarden-datapack: the compact form of the data")
add_custom_target(wg_compact_data DEPENDS ${WG_COMPACT_DATA})
add_dependencies(wordgarden-web wg_compact_data)
# Every other file of assets/ is read by the app but the font's notes (its licence stays with
# it), and the pack in place of the pictures' and sounds' folders, with the compact data.
file(GLOB_RECURSE WG_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
list(APPEND WG_WEB_ASSETS ${WG_COMPACT_DATA})
target_link_options(wordgarden-web PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,getValue
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/fonts/README.md"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/pictures"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/sounds"
  "SHELL:--preload-file ${WG_MEDIA_PACK}@/assets/media.pack"
  "SHELL:--preload-file ${WG_COMPACT_DATA}@/assets/app.data")
# The data package is made at link time: a changed asset, pack or compact data links
# again.
set_property(TARGET wordgarden-web APPEND PROPERTY LINK_DEPENDS ${WG_WEB_ASSETS} ${WG_MEDIA_PACK})
