# The browser build (emscripten): where its libraries are, what libc++ 13 lacks, how it links.
# Configured by scripts/web-build.sh with BRAWLER_WEB_PREFIX, the libraries scripts/web-deps.sh built.
set(BRAWLER_WEB_PREFIX "" CACHE PATH "The web build's libraries (scripts/web-deps.sh prints it)")
if(NOT BRAWLER_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DBRAWLER_WEB_PREFIX=$(scripts/web-deps.sh)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${BRAWLER_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${BRAWLER_WEB_PREFIX})
# pkg-config reads only the web libraries' files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${BRAWLER_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# libc++ 13 has no <coroutine> and no floating-point from_chars/to_chars: headers of the same names
# fill in (engine/core/compat), ahead of the library's own.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/core/compat)
# The web libraries' include folder is what /usr/include is natively (glm and others need no flags).
include_directories(SYSTEM ${BRAWLER_WEB_PREFIX}/include)
# A damaged content file logs its error instead of ending the game: catching is off by default.
add_compile_options(-fexceptions)
# clang 14 warns that it finds the coroutine traits in std::experimental, which is the point here.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Content is baked once, natively, and the same files ship to both builds (the navigation meshes and
# sounds a web build would generate differ in their last bits).
set(BRAWLER_WEB_GENERATED "${CMAKE_SOURCE_DIR}/build/generated" CACHE PATH "The native build's generated content")

# Every program runs under node with the real file system, so tests and tools see files as natively.
add_link_options(-sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1 -sMAX_WEBGL_VERSION=2)

# The unit tests are compiled for the web too, which keeps the tree building with both toolchains;
# they run natively (cmake/web/GoogleTest.cmake registers none). The console-script suite runs on
# both (tests/scripts).
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/web)
# The unit tests and the tools are built for the web only so that the compiler and the linker see
# them: none runs there (the content is baked natively). Unoptimised they build in a fraction of the
# time, the optimiser's pass over each linked program being the slow part. Their folders call this
# first. (The benchmarks stay optimised: fight_bench.js under node is what the web's fight frame is
# measured with; the two that cannot run there are unoptimised in bench/CMakeLists.txt.)
macro(brawler_web_unoptimised)
  add_compile_options(-O0)
  add_link_options(-O0)
endmacro()
