# Where the programs find the data. The app and the runner look beside their executable (a
# build tree) or in ../share/wordgarden (an installed prefix), see src/app/data_dir.hpp; so the
# build tree gets an assets folder of links to the source assets' entries, the pack of the
# pictures and sounds that the app reads in their place (media.pack, made by wordgarden-pack)
# and the compact form of the data (app.data, made by wordgarden-datapack).
# Tools, tests and benchmarks that read or write the source tree's assets are given its path;
# the shipped app holds no source path.
set(WG_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets)
if(IS_SYMLINK ${WG_BUILD_ASSETS})
  file(REMOVE ${WG_BUILD_ASSETS})  # a build folder made when it was one link
endif()
file(MAKE_DIRECTORY ${WG_BUILD_ASSETS})
file(GLOB WG_ASSET_ENTRIES LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/assets
  CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
foreach(entry ${WG_ASSET_ENTRIES})
  if(NOT EXISTS ${WG_BUILD_ASSETS}/${entry} OR IS_SYMLINK ${WG_BUILD_ASSETS}/${entry})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${entry} ${WG_BUILD_ASSETS}/${entry} SYMBOLIC)
  endif()
endforeach()
set(WG_MEDIA_PACK ${WG_BUILD_ASSETS}/media.pack)
file(GLOB_RECURSE WG_PACKED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*
  ${CMAKE_SOURCE_DIR}/assets/sounds/*)
add_custom_command(OUTPUT ${WG_MEDIA_PACK}
  COMMAND wordgarden-pack ${CMAKE_SOURCE_DIR}/assets ${WG_MEDIA_PACK}
  DEPENDS wordgarden-pack ${WG_PACKED_SOURCES}
  COMMENT "Packing the pictures and sounds into assets/media.pack")
add_custom_target(wg_media_pack ALL DEPENDS ${WG_MEDIA_PACK})
foreach(target wordgarden wordgarden-bench wg_sdl_tests)
  if(TARGET ${target})
    add_dependencies(${target} wg_media_pack)
  endif()
endforeach()

# The compact form of the data (src/content/compact_data.hpp), which the app reads in place of
# the JSON files, made again whenever one of them changes.
set(WG_COMPACT_DATA ${WG_BUILD_ASSETS}/app.data)
file(GLOB_RECURSE WG_DATA_JSON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/content/*.json)
list(APPEND WG_DATA_JSON ${CMAKE_SOURCE_DIR}/assets/settings.json
  ${CMAKE_SOURCE_DIR}/assets/screens.json)
add_custom_command(OUTPUT ${WG_COMPACT_DATA}
  COMMAND wordgarden-datapack --assets ${CMAKE_SOURCE_DIR}/assets --out ${WG_COMPACT_DATA}
  DEPENDS wordgarden-datapack ${WG_DATA_JSON}
  COMMENT "wordgarden-datapack: the compact form of the data")
add_custom_target(wg_compact_data ALL DEPENDS ${WG_COMPACT_DATA})
foreach(target wordgarden wordgarden-bench)
  if(TARGET ${target})
    add_dependencies(${target} wg_compact_data)
  endif()
endforeach()

set(WG_SOURCE_ASSETS_USERS wordgarden-screengen wordgarden-datapack wg_sdl_tests)
foreach(src ${WG_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  list(APPEND WG_SOURCE_ASSETS_USERS ${name})
endforeach()
foreach(target ${WG_SOURCE_ASSETS_USERS})
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE WG_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  endif()
endforeach()
