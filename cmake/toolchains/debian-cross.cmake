# What every ARM build shares, included by armhf.cmake and arm64.cmake after they name the
# target's triplet and its qemu.
#
# Debian installs a foreign architecture's packages beside the host's own (multiarch): the
# target's libraries land in /usr/lib/<triplet>, its configuration headers in
# /usr/include/<triplet>, and the headers every architecture shares stay in /usr/include. So no
# sysroot: the compiler already searches those folders, and CMake finds libraries and package
# files there once it knows the target's library architecture. The cross compiler's own C and C++
# runtime lives in /usr/<triplet>, which is also where qemu finds the target's loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PRINCESS_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${PRINCESS_CROSS_TRIPLET})

set(CMAKE_C_COMPILER ${PRINCESS_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${PRINCESS_CROSS_TRIPLET}-g++)
find_program(PRINCESS_CROSS_STRIP ${PRINCESS_CROSS_TRIPLET}-strip)
if(PRINCESS_CROSS_STRIP)
    set(CMAKE_STRIP ${PRINCESS_CROSS_STRIP})
endif()

# find_library and find_package look in the <triplet> folders of each prefix first and never in
# the host's: a host library of the same name (libz, libEGL, GoogleTest) would link but never
# load. Programs (javac, python3, the build's own generators) are the host's.

# pkg-config reads the target's .pc files alone; they name the multiarch folders themselves.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${PRINCESS_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})

# CTest, gtest_discover_tests and add_test(COMMAND <target>) run the target's programs through
# qemu-user. The loader and the C library must come from one package: the cross runtime in
# /usr/<triplet> (what the compiler links against) is an older build of the same glibc as the
# multiarch one that the target's libraries pull in, and its loader with the multiarch libc.so
# crashes in the first pthread_create. So where the multiarch C library is installed (every
# multiarch -dev package brings it), qemu takes the loader from the host's own root, which
# finds every library in /usr/lib/<triplet>; only a bare cross toolchain uses /usr/<triplet>.
if(EXISTS /usr/lib/${PRINCESS_CROSS_TRIPLET}/libc.so.6)
    set(PRINCESS_CROSS_QEMU_ROOT /)
else()
    set(PRINCESS_CROSS_QEMU_ROOT /usr/${PRINCESS_CROSS_TRIPLET})
endif()
find_program(PRINCESS_CROSS_QEMU_PROGRAM ${PRINCESS_CROSS_QEMU})
if(PRINCESS_CROSS_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PRINCESS_CROSS_QEMU_PROGRAM} -L ${PRINCESS_CROSS_QEMU_ROOT})
endif()
