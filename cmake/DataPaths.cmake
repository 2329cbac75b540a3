# Where the programs find the data. The app and the runner look beside their executable (a
# build tree) or in ../share/wordgarden (an installed prefix), see src/app/data_dir.hpp; so the
# build tree gets an assets folder of links to the source assets' entries, beside the compact
# form of the data made from them. Tools, tests and benchmarks that read or write the source
# tree's assets are given its path; the shipped app holds no source path.
set(WG_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets)
if(IS_SYMLINK ${WG_BUILD_ASSETS})
  file(REMOVE ${WG_BUILD_ASSETS})  # a build tree's one link to the whole source assets
endif()
file(MAKE_DIRECTORY ${WG_BUILD_ASSETS})
file(GLOB WG_ASSET_ENTRIES LIST_DIRECTORIES true CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/*)
foreach(entry ${WG_ASSET_ENTRIES})
  if(NOT EXISTS ${WG_BUILD_ASSETS}/${entry} OR IS_SYMLINK ${WG_BUILD_ASSETS}/${entry})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${entry} ${WG_BUILD_ASSETS}/${entry} SYMBOLIC)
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
