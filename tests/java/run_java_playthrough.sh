#!/bin/sh
# Plays the whole game through the JNI in one JVM, then starts it again in a second JVM on the
# same data folder, each run held against princess-sim on the same script.
# Arguments: JAVA CLASSES_DIR LIBRARY TEST_HOST_LIBRARY SIM SCRIPTS_DIR CONTENT_DIR WORK_DIR
#            PRELOAD FLAGS
# An empty JAVA means no Java runtime on this machine: the test is skipped (exit 77).
java="$1" classes="$2" library="$3" testhost="$4" sim="$5" scripts="$6" content="$7" work="$8"
preload="$9"
shift 9
flags="$1"

if [ -z "$java" ] || [ ! -x "$java" ]; then
    echo "no Java runtime: skipped"
    exit 77
fi

unset PRINCESS_QUIET
rm -rf "$work" && mkdir -p "$work/data" "$work/sim-data" || exit 1

if [ -n "$preload" ]; then
    ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0
    export ASAN_OPTIONS
fi

run() { # CLASSES SCRIPT TRACE [FLAGS...]: one JVM, one load of the library
    classpath="$1" script="$2" trace="$3"
    shift 3
    # The sanitizer runtimes go to the JVM only, not to the simulator it starts.
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 LD_PRELOAD="$preload" \
        "$java" -Xcheck:jni -cp "$classpath" JavaPlaythroughTest "$library" "$testhost" "$sim" \
        "$scripts/$script" "$content" "$work/data" "$work/sim-data" "$work/$trace" "$@" \
        2>"$work/$trace.log"
    status=$?
    cat "$work/$trace.log"
    [ "$status" -eq 0 ] || { echo "the Java play of $script failed with status $status"; exit 1; }
}

# $flags is a list of words on purpose.
# shellcheck disable=SC2086
run "$classes" java_playthrough.sim first.jsonl --first $flags
# shellcheck disable=SC2086
run "$classes" java_second_run.sim second.jsonl --second $flags

failed=0
# The game never said it could not play a sound through Java.
if grep -q "^sound: " "$work/first.jsonl.log" "$work/second.jsonl.log"; then
    echo "FAIL the sound through Java logged a failure"
    failed=1
fi

# An application without our sound class: one log line, a silent game, no crash.
mkdir -p "$work/silent/data" "$work/silent/sim-data" || exit 1
cp -R "$classes" "$work/silent/classes" && rm "$work/silent/classes/com/moonpetal/princess/SoundPlayer.class" || exit 1
work="$work/silent"
# shellcheck disable=SC2086
run "$work/classes" java_second_run.sim silent.jsonl --silent $flags
missing="sound: the Java class com/moonpetal/princess/SoundPlayer is missing; the game plays silently"
found=$(grep -cxF -- "$missing" "$work/silent.jsonl.log")
if [ "$found" -ne 1 ] || [ "$(grep -c "^sound: " "$work/silent.jsonl.log")" -ne 1 ]; then
    echo "FAIL without the sound class: \"$missing\" logged $found time(s), expected once and alone"
    failed=1
fi
exit $failed
