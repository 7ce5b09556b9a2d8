# Cross-compiling for 32-bit ARM Linux (armhf), the game's target processor,
# with Debian's arm-linux-gnueabihf toolchain; the libraries the project needs
# come from Debian's armhf packages (multiarch). scripts/test-armhf uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Libraries and headers of the target only; programs (python3, cmake) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /usr/lib/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# GCC notes on every std::vector of a small struct that the ABI of parameter
# passing changed in GCC 7; it concerns code mixing compilers, not ours.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

# Target programs (tests, the runner, the tools) run under user-mode QEMU,
# called explicitly: there need not be binfmt handlers. One C library only:
# the multiarch armhf libraries under / (libc6:armhf), not the cross sysroot's
# loader, which crashes threaded programs when mixed with them.
find_program(ZOPPEL_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZOPPEL_QEMU_ARM} -L /)
