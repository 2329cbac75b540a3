# Installing the app as a program of the system, and its Debian package.
#   cmake --install BUILD --prefix P   the app in P/bin, its data in P/share/wordgarden, the
#                                      desktop entry, icons, metainfo, manual page and licences
#   scripts/package.sh                 the .deb (CPack), see README.md, "Installing"
# Only the app and its data are installed: no tool, test or benchmark.
if(NOT WG_APP)
  return()
endif()

set(WG_APP_ID org.wordgarden.WordGarden)
set(WG_VERSION ${PROJECT_VERSION})
set(WG_MAINTAINER "Word Garden developers <dev@wordgarden.invalid>")
option(WG_SYSTEM_FONT "Install the font as a link to Debian's fonts-sil-andika, not a copy" OFF)
set(WG_SYSTEM_FONT_FILE /usr/share/fonts/truetype/andika/Andika-Regular.ttf CACHE FILEPATH
  "The font file of fonts-sil-andika that WG_SYSTEM_FONT links to")

# No source or build folder in the app's binary: the same sources give the same binary
# wherever they are built (tests/reproducible_check.sh). The build folder's map comes last so
# that it wins for a build folder inside the source folder.
foreach(target wg_runtime wg_content wg_kinds wg_standin wg_headless wg_sdl wg_app wg_app_sdl
    wordgarden)
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endforeach()

# Made at configure time: the licences of what is installed, the changelog and the manual page
# compressed without names or times in them.
include(${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake)
set(WG_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(WG_GENERATED ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${WG_GENERATED})
if(WG_SYSTEM_FONT)
  wg_write_copyright(${WG_GENERATED}/copyright OFF)
else()
  wg_write_copyright(${WG_GENERATED}/copyright ON)
endif()
foreach(file changelog wordgarden.1)
  execute_process(COMMAND gzip -9n -c ${WG_PACKAGING}/${file}
    OUTPUT_FILE ${WG_GENERATED}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/pictures/manifest.tsv ${CMAKE_SOURCE_DIR}/LICENSE
  ${WG_PACKAGING}/changelog ${WG_PACKAGING}/wordgarden.1)

# The layout the app looks for (src/app/data_dir.hpp): bin/ and share/wordgarden/ side by side.
install(TARGETS wordgarden RUNTIME DESTINATION bin)
set(WG_FONT_EXCLUDE "")
if(WG_SYSTEM_FONT)
  set(WG_FONT_EXCLUDE PATTERN Andika-Regular.ttf EXCLUDE)
endif()
# The licence texts and credits among the assets go to the documentation folder instead; the
# pictures and sounds are installed as their pack alone (cmake/DataPaths.cmake), which the app
# reads in their place.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/wordgarden
  PATTERN *.md EXCLUDE PATTERN LICENSES EXCLUDE PATTERN OFL.txt EXCLUDE
  PATTERN manifest.tsv EXCLUDE PATTERN pictures EXCLUDE PATTERN sounds EXCLUDE ${WG_FONT_EXCLUDE})
install(FILES ${WG_MEDIA_PACK} DESTINATION share/wordgarden)
# The compact form of the data that the app reads (cmake/DataPaths.cmake makes it).
install(FILES ${WG_COMPACT_DATA} DESTINATION share/wordgarden)
if(WG_SYSTEM_FONT)
  # A relative link, as Debian wants within /usr; it holds for the prefix configured.
  file(RELATIVE_PATH WG_FONT_LINK ${CMAKE_INSTALL_PREFIX}/share/wordgarden/fonts
    ${WG_SYSTEM_FONT_FILE})
  install(CODE "
    set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/wordgarden/fonts\")
    file(MAKE_DIRECTORY \"\${fonts}\")
    message(STATUS \"Installing: \${fonts}/Andika-Regular.ttf -> ${WG_FONT_LINK}\")
    file(CREATE_LINK ${WG_FONT_LINK} \"\${fonts}/Andika-Regular.ttf\" SYMBOLIC)")
endif()
install(FILES ${WG_PACKAGING}/${WG_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${WG_PACKAGING}/${WG_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${WG_PACKAGING}/icons/${WG_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${WG_PACKAGING}/icons/${size}x${size}/${WG_APP_ID}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${WG_GENERATED}/wordgarden.1.gz DESTINATION share/man/man1)
install(FILES ${WG_GENERATED}/copyright ${CMAKE_SOURCE_DIR}/assets/pictures/ATTRIBUTION.md
  DESTINATION share/doc/wordgarden)
install(FILES ${WG_GENERATED}/changelog.gz DESTINATION share/doc/wordgarden
  RENAME changelog.Debian.gz)

# Installs to a temporary prefix, checks the files, starts the app from there and again after
# moving the prefix.
add_test(NAME Install.TheAppRunsFromAPrefixAndAfterItMoves
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install_check.sh ${CMAKE_BINARY_DIR})
set_tests_properties(Install.TheAppRunsFromAPrefixAndAfterItMoves PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 120)

# The Debian package: cpack -G DEB in the build folder (scripts/package.sh configures for it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordgarden)
set(CPACK_PACKAGE_VERSION ${WG_VERSION})
set(CPACK_PACKAGE_VENDOR "Word Garden developers")
set(CPACK_PACKAGE_CONTACT ${WG_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-and-sound app for children learning English words")
set(CPACK_PACKAGE_DESCRIPTION "Word Garden is for young children who are learning English words and how
they are spelled. It shows no text of its own and is played with a finger or
the mouse: every letter and every word is a picture and a recorded sound.

Learn: 566 word screens in 13 categories. The picture says its word, the
letter tiles grow in one by one, each saying its letter, then the whole word
is said. Quiz: 676 screens in an easy and a hard track, where the child drags
the letter pieces onto the slots of the word.

The menus show adverts; in this desktop version they are a stand-in marked
TEST AD that fetches nothing.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# After the plain strip of the install, the sections Debian's own tools strip as well.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripNotes.cmake)
set(CPACK_WG_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${WG_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(WG_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-sil-andika)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
