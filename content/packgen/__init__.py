"""The placeholder content pack generator: pictures, particle files and sounds by file name."""
