#!/bin/sh
# Runs the Java test side against libprincess.so and checks the game's log on the way.
# Arguments: JAVA CLASSES_DIR LIBRARY TEST_HOST_LIBRARY TRACKING_ID CONTENT_DIR DATA_DIR PRELOAD
# An empty JAVA means no Java runtime on this machine: the test is skipped (exit 77).
java="$1" classes="$2" library="$3" testhost="$4" tracking="$5" content="$6" data="$7" preload="$8"

if [ -z "$java" ] || [ ! -x "$java" ]; then
    echo "no Java runtime: skipped"
    exit 77
fi

unset PRINCESS_QUIET
rm -rf "$data" && mkdir -p "$data" || exit 1
log="$data/../java-bridge-test.log"

# A sanitized library inside the JVM needs the sanitizer runtimes loaded first, and the JVM keeps
# its own SIGSEGV handler (it uses the signal for null checks).
if [ -n "$preload" ]; then
    LD_PRELOAD="$preload"
    ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0
    export LD_PRELOAD ASAN_OPTIONS
fi
# The folders are handed over through the renderer's configuration, as a host does; no
# environment variable tells the library where they are.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 \
    "$java" -Xcheck:jni -Dprincess.content="$content" -Dprincess.data="$data" \
    -cp "$classes" NativeBridgeTest "$library" "$testhost" "$tracking" 2>"$log"
status=$?
unset LD_PRELOAD
cat "$log"
[ "$status" -eq 0 ] || { echo "the Java program failed with status $status"; exit 1; }

failed=0
expect_lines() { # WHAT COUNT LINE: the log holds LINE exactly COUNT times
    found=$(grep -cxF -- "$3" "$log")
    if [ "$found" -ne "$2" ]; then
        echo "FAIL $1: \"$3\" logged $found time(s), expected $2"
        failed=1
    fi
}
expect_lines "early report" 1 "saveShareCallback ignored: the game has not started"
expect_lines "early report" 1 "ScaleMyView ignored: the game has not started"
expect_lines "launch" 1 "SCREEN SIZE :: 768.000000 1024.000000"
# 89: the squeeze is logged, then read back; the second identical report only logs its s.
expect_lines "banner" 3 "Scale : 0.910000"
expect_lines "banner" 2 "89 View Scale"
# No number at all: n = 0, so s = 0.02.
expect_lines "bad text" 2 "0 View Scale"
expect_lines "share" 1 "Sharing Done"
expect_lines "surface" 1 "GL context recreated: event_come_to_foreground"
expect_lines "refused surface" 1 "host: renderer initialisation with a 0 x 1024 surface refused"
expect_lines "touches" 1 "host: touch 9 moved but never began; ignored"
expect_lines "touches" 1 "host: touch 9 ended but never began; ignored"
expect_lines "touches" 1 "host: touch 3 began outside the 768 x 1024 view; ignored"
expect_lines "touches" 1 "host: a touch event with 2 ids and 1 x 1 points; ignored"
expect_lines "touches" 1 "host: a touch event without its ids or points; ignored"
expect_lines "background" 1 "host: touches began in the background; ignored"
expect_lines "background" 1 "host: touch 1 ended but never began; ignored"
expect_lines "background" 1 "host: the back key in the background; ignored"
expect_lines "background" 1 "host: to the background: animation stopped, music paused"
expect_lines "foreground" 1 "host: back from the background: animation and music go on"
# The desktop build keeps SQLite's file, the device build our own.
[ -f "$data/settings.sqlite" ] || [ -f "$data/settings.dat" ] ||
    { echo "FAIL folders: no settings in the handed-over folder"; failed=1; }
exit $failed
