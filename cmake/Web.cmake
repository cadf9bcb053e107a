# The browser build: Emscripten, everything linked statically into one page (tools/web.sh).
# The libraries come from tools/web_deps.sh's prefix, given as CMAKE_PREFIX_PATH and
# CMAKE_FIND_ROOT_PATH. No tests or benchmarks here: they run natively; this build compiling
# every engine, game, back end and app file is the guard that the code stays portable to
# clang 14 and libc++ 13.

find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# SDL2_image saves PNGs with its bundled encoder (built with the stb back end, no libpng), but
# its installed config asks for libpng whenever PNG is on: an empty stand-in satisfies it.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(Freetype REQUIRED)

# -fexceptions: the code base uses exceptions (JSON parsing, std::stof), which Emscripten
# otherwise turns into aborts.
# clang 14 and libc++ 13 extras: coroutines come from <experimental/coroutine>, which clang 14
# calls deprecated at every use; and it reports a coroutine that starts the next round of itself
# from its own body as infinite recursion, which it is not (the new one only runs from the
# scheduler, a frame later).
add_compile_options(-fexceptions)
list(REMOVE_ITEM EMBER_WARNINGS -Wno-restrict)  # a g++ warning; clang has no such option
list(APPEND EMBER_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
add_link_options(-fexceptions)
add_compile_definitions(EMBER_CONTENT_DIR="/content")

# The store's writer thread gives way to the browser's main-thread writer.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "src/engine/web/|src/engine/store/PrefsWriterThread\\.cpp$")
file(GLOB WEB_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/web/*.cpp)
add_library(ember_engine STATIC ${ENGINE_SOURCES} ${WEB_ENGINE_SOURCES})
target_include_directories(ember_engine PUBLIC src)
target_compile_options(ember_engine PRIVATE ${EMBER_WARNINGS})
target_link_libraries(ember_engine PUBLIC box2d::box2d nlohmann_json::nlohmann_json)

add_library(ember_game OBJECT ${GAME_SOURCES})
target_compile_options(ember_game PRIVATE ${EMBER_WARNINGS})
target_link_libraries(ember_game PUBLIC ember_engine)

add_library(ember_sdl STATIC ${SDL_SOURCES})
target_compile_options(ember_sdl PRIVATE ${EMBER_WARNINGS})
target_link_libraries(ember_sdl PUBLIC ember_engine SDL2_ttf::SDL2_ttf-static
  SDL2_mixer::SDL2_mixer-static SDL2_image::SDL2_image-static SDL2::SDL2-static Freetype::Freetype)

list(FILTER APP_SOURCES EXCLUDE REGEX "src/app/main\\.cpp$")
add_executable(emberstone ${APP_SOURCES} ${BOT_SOURCES} src/app/main.cpp)
target_compile_options(emberstone PRIVATE ${EMBER_WARNINGS})
target_compile_definitions(emberstone PRIVATE EMBER_HAVE_SDL=1)
target_link_libraries(emberstone PRIVATE ember_game ember_sdl idbfs.js)
set_target_properties(emberstone PROPERTIES OUTPUT_NAME emberstone SUFFIX ".js")

# The page's font keeps only the glyphs a player can see: printable ASCII (every text of the
# content and the code), Latin-1 and the common punctuation for the notices' file names and
# messages. 696 KB become a few tens of KB of the .data. Without fontTools' pyftsubset
# (Debian's fonttools) the whole font goes in.
set(EMBER_FONT ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans-Bold.ttf)
set(EMBER_WEB_FONT ${CMAKE_BINARY_DIR}/web-font/DejaVuSans-Bold.ttf)
find_program(PYFTSUBSET pyftsubset)
if(PYFTSUBSET)
  add_custom_command(OUTPUT ${EMBER_WEB_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-font
    COMMAND ${PYFTSUBSET} ${EMBER_FONT} --output-file=${EMBER_WEB_FONT}
      --unicodes=U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193
      --layout-features=kern,liga --no-hinting --desubroutinize
    DEPENDS ${EMBER_FONT} VERBATIM)
else()
  add_custom_command(OUTPUT ${EMBER_WEB_FONT}
    COMMAND ${CMAKE_COMMAND} -E copy ${EMBER_FONT} ${EMBER_WEB_FONT} DEPENDS ${EMBER_FONT})
endif()
add_custom_target(ember_web_font DEPENDS ${EMBER_WEB_FONT})
add_dependencies(emberstone ember_web_font)

set(EMBER_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
target_link_options(emberstone PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file ${EMBER_FONT}"
  "SHELL:--preload-file ${EMBER_WEB_FONT}@/content/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--pre-js ${EMBER_WEB_DIR}/pre.js"
  "SHELL:--pre-js ${EMBER_WEB_DIR}/share.js"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -sENVIRONMENT=web
  # SDL2's browser back end calls these from its JavaScript (a file: a '$' would not survive
  # the build tool's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.txt
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']"
  -sEXPORTED_FUNCTIONS=['_main','_ember_web_hidden','_ember_web_timer','_ember_web_automated','_ember_web_safe_area','_ember_web_hold','_ember_web_back','_ember_web_context']
  -lidbfs.js)
# The content is packed at the link: a changed scene or recipe packs it again (without this a
# content-only change left the page with the last link's .data).
file(GLOB_RECURSE EMBER_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET emberstone APPEND PROPERTY LINK_DEPENDS ${EMBER_WEB_DIR}/pre.js
  ${EMBER_WEB_DIR}/share.js ${EMBER_WEB_FONT} ${EMBER_WEB_CONTENT})
