# Where the programs find the data. The app and the runner look beside their executable (a
# build tree) or in ../share/wordgarden (an installed prefix), see src/app/data_dir.hpp; so the
# build tree gets a link to the source assets. Tools, tests and benchmarks that read or write
# the source tree's assets are given its path; the shipped app holds no source path.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/assets OR IS_SYMLINK ${CMAKE_BINARY_DIR}/assets)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()

set(WG_SOURCE_ASSETS_USERS wordgarden-screengen wg_sdl_tests)
foreach(src ${WG_BENCH_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  list(APPEND WG_SOURCE_ASSETS_USERS ${name})
endforeach()
foreach(target ${WG_SOURCE_ASSETS_USERS})
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE WG_SOURCE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
  endif()
endforeach()
