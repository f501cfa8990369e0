# 64-bit ARM (AArch64): Debian's cross compiler, the target's libraries from Debian's arm64
# packages, the tests under qemu-aarch64.
set(PRINCESS_CROSS_TRIPLET aarch64-linux-gnu)
set(PRINCESS_CROSS_PROCESSOR aarch64)
set(PRINCESS_CROSS_QEMU qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
