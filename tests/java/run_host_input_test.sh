#!/bin/sh
# Runs the Java side's host input test against libprincess.so and holds the library's log to
# the shared list of bad touches: each case's log line between its marker and the next one.
# Arguments: JAVA CLASSES_DIR LIBRARY BAD_TOUCH_LIST CONTENT_DIR DATA_DIR PRELOAD
# An empty JAVA means no Java runtime on this machine: the test is skipped (exit 77).
java="$1" classes="$2" library="$3" cases="$4" content="$5" data="$6" preload="$7"

if [ -z "$java" ] || [ ! -x "$java" ]; then
    echo "no Java runtime: skipped"
    exit 77
fi

unset PRINCESS_QUIET
rm -rf "$data" && mkdir -p "$data" || exit 1
log="$data/../host-input-test.log"

if [ -n "$preload" ]; then
    LD_PRELOAD="$preload"
    ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0
    export LD_PRELOAD ASAN_OPTIONS
fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 \
    "$java" -Xcheck:jni -Dprincess.content="$content" -Dprincess.data="$data" \
    -cp "$classes" HostInputTest "$library" "$cases" 2>"$log"
status=$?
unset LD_PRELOAD
cat "$log"
[ "$status" -eq 0 ] || { echo "the Java program failed with status $status"; exit 1; }

failed=0
# in_case NAME LINE: LINE is logged after the marker of NAME and before the next marker.
in_case() {
    if ! awk -v marker="HostInputTest: case $1" -v line="$2" '
        $0 == marker { inside = 1; next }
        /^HostInputTest: case / { inside = 0 }
        inside && $0 == line { found = 1 }
        END { exit found ? 0 : 1 }' "$log"; then
        echo "FAIL $1: \"$2\" not logged"
        failed=1
    fi
}
in_case huge_surfaces \
    "host: renderer initialisation with a 2147483647 x 2147483647 surface refused: more than 16384 pixels a side"
in_case huge_surfaces \
    "host: renderer initialisation with a 40000 x 40000 surface refused: more than 16384 pixels a side"
in_case huge_surfaces "frame: the game has not been launched yet; skipped"
in_case pointer_storm "host: touches began with 100000 pointers; the 99936 after the first 64 dropped"
in_case pointer_storm "host: touches ended with 100000 pointers; the 99936 after the first 64 dropped"
in_case after "host: the surface is now 540 x 960 (was 768 x 1024)"
if grep -qxF "GL context recreated: event_come_to_foreground" "$log"; then
    echo "FAIL after: a new surface size was taken for a lost context"
    failed=1
fi
cases_read=0
while IFS= read -r entry; do
    case "$entry" in '#'* | '') continue ;; esac
    name="${entry%% | *}"
    line="${entry##* | }"
    in_case "$name" "$line"
    cases_read=$((cases_read + 1))
done <"$cases"
[ "$cases_read" -ge 10 ] || { echo "FAIL only $cases_read cases in $cases"; failed=1; }
exit $failed
