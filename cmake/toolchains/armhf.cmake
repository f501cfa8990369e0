# 32-bit ARM (ARMv7, hard float), as most low-cost devices still run: Debian's cross compiler,
# the target's libraries from Debian's armhf packages, the tests under qemu-arm.
set(PRINCESS_CROSS_TRIPLET arm-linux-gnueabihf)
set(PRINCESS_CROSS_PROCESSOR arm)
set(PRINCESS_CROSS_QEMU qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
# GCC notes on every std::vector iterator passed by value that its parameter passing changed in
# GCC 7.1: nothing here links code built by an older compiler.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
