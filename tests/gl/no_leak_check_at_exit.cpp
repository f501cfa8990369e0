// Mesa keeps threads of its own running past a test's end, which the leak checker cannot stop to
// scan at exit (it crashes there at random). This binary's processes skip that scan; the
// sanitizers' other checks stay on. Mesa's software GL draws on the calling thread, so its work
// stays in step with the test, unless the environment says otherwise.

#include <cstdlib>

extern "C" int __lsan_is_turned_off() {
    return 1;
}

namespace {

const bool kOneDrawingThread = [] { return ::setenv("LP_NUM_THREADS", "0", 0) == 0; }();

} // namespace
