# Cross-building for 64-bit ARM Linux with Debian's cross compiler. The C and C++ run-times
# are the compiler's own; every other library, and its headers, comes from Debian's arm64
# packages unpacked below TRELUNAX_ARM64_LIBRARIES (scripts/arm64_root.sh); the tests run the
# programs under qemu with that tree as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_host aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${cross_host}-gcc)
set(CMAKE_CXX_COMPILER ${cross_host}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_host})

set(TRELUNAX_ARM64_ROOT ${TRELUNAX_ARM64_LIBRARIES}/root)
set(arm64_libraries ${TRELUNAX_ARM64_ROOT}/usr/lib/${cross_host})
set(CMAKE_FIND_ROOT_PATH /usr/${cross_host} ${TRELUNAX_ARM64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# SDL's configuration header is per architecture, below the multiarch folder.
set(CMAKE_C_FLAGS_INIT "-isystem ${TRELUNAX_ARM64_ROOT}/usr/include/${cross_host}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${TRELUNAX_ARM64_ROOT}/usr/include/${cross_host}")
# The libraries SDL and X11 load in turn (sound, Wayland, X extensions...) are theirs to
# find on the machine that runs the program; the tree holds only what is linked directly.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${arm64_libraries} -Wl,--allow-shlib-undefined")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${TRELUNAX_ARM64_ROOT})
# The compiler checks configure projects of their own, which need the tree too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRELUNAX_ARM64_LIBRARIES)
# No run path into the build's tree: qemu finds the libraries there by its root, and a path
# left in the programs would carry the build folder into the package.
set(CMAKE_SKIP_RPATH ON)
