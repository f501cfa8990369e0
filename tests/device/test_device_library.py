#!/usr/bin/env python3
"""The device library check refuses what a device lacks and takes what it has."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import device_library  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "device")


def fixture(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return f.read()


class DeviceLibraryCheck(unittest.TestCase):
    def test_a_desktop_build_is_refused_for_each_desktop_library(self):
        found = device_library.refusals(fixture("desktop_library.readelf"), android=False)
        refused = sorted(line.split(":")[0] for line in found if "Android device" in line)
        self.assertEqual(refused, sorted([
            "libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0", "libSDL2_mixer-2.0.so.0",
            "libsqlite3.so.0", "libpng16.so.16", "libtiff.so.6"]))

    def test_a_desktop_build_on_4_kb_pages_is_refused_for_each_segment(self):
        found = device_library.refusals(fixture("desktop_library.readelf"), android=False)
        self.assertEqual(sum("16 KB pages" in line for line in found), 4)

    def test_an_android_build_passes(self):
        self.assertEqual(device_library.refusals(fixture("android_library.readelf"), True), [])

    def test_the_log_library_is_refused_where_the_target_is_not_android(self):
        found = device_library.refusals(fixture("android_library.readelf"), android=False)
        self.assertEqual(found, ["liblog.so: not a library an Android device has"])

    def test_a_library_name_that_only_begins_like_an_allowed_one_is_refused(self):
        text = fixture("android_library.readelf").replace("[libz.so]", "[libz.so.1.evil]")
        self.assertEqual(device_library.refusals(text, True),
                         ["libz.so.1.evil: not a library an Android device has"])

    def test_the_desktop_loader_is_taken_on_a_trial_build_only(self):
        text = fixture("android_library.readelf").replace(
            "[liblog.so]", "[ld-linux-x86-64.so.2]")
        self.assertEqual(device_library.refusals(text, False), [])
        self.assertEqual(device_library.refusals(text, True),
                         ["ld-linux-x86-64.so.2: not a library an Android device has"])

    def test_output_without_needed_libraries_or_segments_is_refused(self):
        found = device_library.refusals("readelf: Error: not an ELF file\n", True)
        self.assertEqual(len(found), 2)

    def test_main_exits_1_on_a_desktop_build_and_0_on_a_device_build(self):
        self.assertEqual(device_library.main(
            ["--readelf-output", os.path.join(DATA, "desktop_library.readelf")]), 1)
        self.assertEqual(device_library.main(
            ["--android", "--readelf-output", os.path.join(DATA, "android_library.readelf")]), 0)


if __name__ == "__main__":
    unittest.main()
