# ---- One executable, seven names: kavaluna picks the program from the name it
# was started by. build/bin/ holds it with the seven names as links; install
# puts the same, stripped, into the binary directory (debug info stays in the
# build). Where SDL is a module (see KAVALUNA_SDL_MODULE), the window and the
# speaker's audio live in kavaluna-sdl.so, opened only when wanted.
set(KAVALUNA_MODULE_DIR "${CMAKE_INSTALL_FULL_LIBDIR}/kavaluna")
file(RELATIVE_PATH KAVALUNA_MODULE_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${KAVALUNA_MODULE_DIR}")

add_executable(kavaluna app/main/kavaluna_main.cpp)
target_link_libraries(kavaluna PRIVATE app)
target_compile_definitions(kavaluna PRIVATE KAVALUNA_VERSION="${PROJECT_VERSION}")
# The C++ library linked in: a headless or terminal start loads no more than
# the C library, zlib and libgcc_s (the dynamic loader's linking of libstdc++
# was most of a start). The SDL module carries its own copy, hidden as the
# rest of it. libgcc_s stays shared: the window's errors and a run's end are
# exceptions thrown in the module and caught outside it, which takes the one
# unwinder for both.
if(NOT KAVALUNA_SANITIZE AND NOT EMSCRIPTEN)
  set(KAVALUNA_STATIC_RUNTIME -static-libstdc++)
  target_link_options(kavaluna PRIVATE ${KAVALUNA_STATIC_RUNTIME})
endif()
if(KAVALUNA_SDL_MODULE)
  target_sources(kavaluna PRIVATE app/sdl_module/module_loader.cpp)
  target_link_libraries(kavaluna PRIVATE ${CMAKE_DL_LIBS})
  target_compile_definitions(kavaluna PRIVATE
    KAVALUNA_MODULE_DIR="${KAVALUNA_MODULE_DIR}" KAVALUNA_MODULE_FROM_BIN="${KAVALUNA_MODULE_FROM_BIN}")
  set_target_properties(kavaluna PROPERTIES KAVALUNA_SDL_MODULE ON)

  add_library(kavaluna_sdl MODULE app/sdl_module/module_entry.cpp)
  target_link_libraries(kavaluna_sdl PRIVATE frontend_window frontend_audio)
  target_compile_definitions(kavaluna_sdl PRIVATE KAVALUNA_VERSION="${PROJECT_VERSION}")
  # Only the entry points are seen from outside; the module keeps its own
  # copies of the console and renderer code it is made of.
  target_link_options(kavaluna_sdl PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined ${KAVALUNA_STATIC_RUNTIME})
  set_target_properties(kavaluna_sdl PROPERTIES
    PREFIX "" OUTPUT_NAME kavaluna-sdl CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${KAVALUNA_MODULE_FROM_BIN}")
  add_dependencies(kavaluna kavaluna_sdl)
  install(TARGETS kavaluna_sdl LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/kavaluna")
endif()

foreach(name IN LISTS PROGRAM_NAMES)
  add_custom_command(TARGET kavaluna POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink kavaluna "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}")
endforeach()

install(TARGETS kavaluna RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note \"\${bin}/kavaluna\")
  if(EXISTS \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kavaluna/kavaluna-sdl.so\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kavaluna/kavaluna-sdl.so\")
  endif()
  foreach(name ${PROGRAM_NAMES})
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E create_symlink kavaluna \"\${bin}/\${name}\")
  endforeach()
")
install(FILES data/GAMES.FIL DESTINATION "${CMAKE_INSTALL_DATADIR}/kavaluna")

# ---- The manual page, the desktop entry, the AppStream metainfo and the icon
# (drawn by our own renderer from the console's glyphs at build time).
# The manual page and the changelog go in compressed, as Debian keeps them;
# each program name has the manual page too.
configure_file(dist/changelog.in "${CMAKE_BINARY_DIR}/dist/changelog" @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/dist/kavaluna.6.gz" "${CMAKE_BINARY_DIR}/dist/changelog.gz"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/dist/kavaluna.6" > "${CMAKE_BINARY_DIR}/dist/kavaluna.6.gz"
  COMMAND gzip -9nc "${CMAKE_BINARY_DIR}/dist/changelog" > "${CMAKE_BINARY_DIR}/dist/changelog.gz"
  DEPENDS dist/kavaluna.6 "${CMAKE_BINARY_DIR}/dist/changelog"
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(compressed_docs ALL DEPENDS "${CMAKE_BINARY_DIR}/dist/kavaluna.6.gz" "${CMAKE_BINARY_DIR}/dist/changelog.gz")
install(FILES "${CMAKE_BINARY_DIR}/dist/kavaluna.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(CODE "
  foreach(name ${PROGRAM_NAMES})
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -E create_symlink kavaluna.6.gz
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6/\${name}.6.gz\")
  endforeach()
")
install(FILES dist/copyright "${CMAKE_BINARY_DIR}/dist/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES dist/kavaluna.desktop DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
configure_file(dist/kavaluna.metainfo.xml.in "${CMAKE_BINARY_DIR}/dist/se.kavaluna.kavaluna.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/se.kavaluna.kavaluna.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")

add_executable(icongen tools/icongen.cpp)
target_link_libraries(icongen PRIVATE render)
# The page's card for shared links (make web).
add_executable(cardgen tools/cardgen.cpp)
target_link_libraries(cardgen PRIVATE render programs frontend_headless)
set(KAVALUNA_ICON_SIZES 48 128 256)
set(icon_files)
foreach(size IN LISTS KAVALUNA_ICON_SIZES)
  list(APPEND icon_files "${CMAKE_BINARY_DIR}/icons/kavaluna-${size}.png")
  install(FILES "${CMAKE_BINARY_DIR}/icons/kavaluna-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps" RENAME kavaluna.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/icons"
  COMMAND icongen "${CMAKE_BINARY_DIR}/icons" ${KAVALUNA_ICON_SIZES}
  DEPENDS icongen
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${icon_files})

# ---- make package: a .deb through CPack, in the Debian games layout when
# configured so (see the Makefile's package target).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavaluna)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "KAVALUNA developers <kavaluna@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven small Swedish games and their menu on an emulated PC console")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "KAVALUNA spelpaket: a menu, a rules viewer and five games for one person at\n"
  "a PC-style console, all texts in Swedish: crazy eights (EIGHT), noughts and\n"
  "crosses on a 4x4x4 cube (VOVEZU), drop-four (ZUDOR), a moon landing\n"
  "(SKORVATE) and a towers puzzle that solves itself (TOWERS). They play in a\n"
  "window, in any terminal, or headless for scripted runs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
if(KAVALUNA_SDL_MODULE)
  # The module's SDL is only a recommendation: without it the games play in
  # the terminal.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
endif()
# The dependencies are worked out by dpkg-shlibdeps from the executable alone
# (cmake/cpack_options.cmake): CPack's own pass would read the module too and
# make SDL a dependency of the terminal games.
set(CPACK_KAVALUNA_EXECUTABLE "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/kavaluna")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/cmake/cpack_options.cmake")
include(CPack)
