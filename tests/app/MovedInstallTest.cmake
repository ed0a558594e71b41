# Installs the current build into a fresh prefix, moves the prefix elsewhere (so no path the build
# knows leads to it) and plays the moved game headless from there.
# cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -P MovedInstallTest.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/home)
set(staged ${WORK_DIR}/staged)
set(moved ${WORK_DIR}/moved)

# Building the game alone (as scripts/play.sh does) makes everything the install takes: the icon
# taken away comes back.
set(icon ${BUILD_DIR}/icons/pelmora.png)
file(RENAME ${icon} ${icon}.away)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target pelmora
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT EXISTS ${icon})
  file(RENAME ${icon}.away ${icon})
  message(FATAL_ERROR "building the target pelmora (${rc}) does not paint the icon it installs:\n${out}${err}")
endif()
file(REMOVE ${icon}.away)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staged}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
file(RENAME ${staged} ${moved})

# Every installed file, and nothing else: no tests, benchmarks or build tools.
set(share ${moved}/share)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${moved} ${moved}/*)
set(expected bin/pelmora share/pelmora/fonts/DejaVuSans.ttf share/applications/pelmora.desktop
             share/icons/hicolor/256x256/apps/pelmora.png)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${moved}/${file})
    message(FATAL_ERROR "not installed: ${file}\ninstalled: ${installed}")
  endif()
endforeach()
foreach(folder puzzle_img table sounds)
  file(GLOB found ${share}/pelmora/assets/${folder}/*)
  list(LENGTH found count)
  if(count EQUAL 0)
    message(FATAL_ERROR "share/pelmora/assets/${folder} is missing or empty")
  endif()
endforeach()
foreach(file IN LISTS installed)
  if(NOT file IN_LIST expected AND NOT file MATCHES "^share/pelmora/assets/(puzzle_img|table)/[^/]+\\.png$"
     AND NOT file MATCHES "^share/pelmora/assets/sounds/[^/]+\\.wav$")
    message(FATAL_ERROR "installed but not part of the game: ${file}")
  endif()
endforeach()

file(STRINGS ${share}/applications/pelmora.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Pelmora" "Exec=pelmora" "Icon=pelmora" "Terminal=false"
             "Categories=Game;PuzzleGame;")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "pelmora.desktop lacks the line ${line}:\n${entry}")
  endif()
endforeach()

# A PNG signature, then the IHDR chunk with the width and height as 32-bit big-endian numbers.
file(READ ${share}/icons/hicolor/256x256/apps/pelmora.png header LIMIT 24 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
  message(FATAL_ERROR "the icon is not a 256 x 256 PNG (header ${header})")
endif()

function(play_moved seconds prefs)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${WORK_DIR}/home
            ${moved}/bin/pelmora --no-window --seconds ${seconds} --prefs ${prefs} --seed 3
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  set(play_rc ${rc} PARENT_SCOPE)
  set(play_out ${out} PARENT_SCOPE)
  set(play_err ${err} PARENT_SCOPE)
endfunction()

# The moved game plays from its own prefix without a word about missing assets.
play_moved(60 ${WORK_DIR}/prefs.db)
if(NOT play_rc EQUAL 0 OR play_err MATCHES "resource|asset|warn")
  message(FATAL_ERROR "the moved game (exit ${play_rc}) complained:\n${play_err}\nstdout:\n${play_out}")
endif()
if(NOT play_out MATCHES "the level is saved")
  message(FATAL_ERROR "the moved game did not save its level:\n${play_out}${play_err}")
endif()

# The build tree still holds good pictures; spoil the moved prefix's and the game must read (and
# refuse) those, which shows it takes its assets from beside its executable first.
file(GLOB pictures ${share}/pelmora/assets/puzzle_img/*.png)
foreach(picture IN LISTS pictures)
  file(WRITE ${picture} "not a picture")
endforeach()
play_moved(1 ${WORK_DIR}/spoiled.db)
if(NOT play_err MATCHES "resource unreadable: [^\n]*${moved}/share/pelmora/assets/puzzle_img/")
  message(FATAL_ERROR "the moved game did not read its own prefix's pictures (exit ${play_rc}):\n${play_err}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
