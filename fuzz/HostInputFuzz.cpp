/*
 * Decodes a byte string into a short run of calls on a single HostSession. The constructor
 * prepares an empty data folder and resets the shared state before making that session. Each pass
 * of feed then takes a byte to choose a call and draws its arguments from the same reader. The
 * session and the clock now_ outlive an input, so what an input does can depend on those fed
 * before it.
 */
#include "HostInputFuzz.h"

#include "HostSession.h"
#include "ScopedEnvironment.h"

#include "launch/SharedState.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The calls of one input, at most: an input is a short burst of a host's life.
constexpr int kMostCalls = 200;
// The first surface is drawn off-screen in software; beyond this side it only costs memory.
constexpr int kLargestFirstSurface = 1024;

// The index drawn in feed must stay in step with the number of names here.
const char* const kNativeMethods[] = {"ScaleMyView", "saveShareCallback", "isAdColonyAdAvailable",
                                      "AdColonyVideoShown", "NoSuchMethod"};

// Takes bytes off the front of the input; zeros once it is used up.
class Bytes {
public:
    // Keeps the caller's pointer without copying, so the bytes must outlive the reader.
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int small(int below) { return below > 0 ? byte() % below : 0; }
    uint16_t word() { return uint16_t(byte() | (byte() << 8)); }
    // The first byte gives the length, from 0 to most; the text ends sooner if the input does.
    std::string text(size_t most) {
        std::string out;
        for (size_t n = small(int(most) + 1); n > 0 && !empty(); --n)
            out += char(byte());
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Half the selectors give ordinary sides of 1 to 4096. On a first surface these are capped: a word
// of 2999 makes 3000, which becomes 1024.
int surfaceSide(Bytes& in, bool first) {
    switch (in.small(8)) {
    case 0:
        return 0;
    case 1:
        return -int(in.word());
    case 2:
        return INT_MAX;
    case 3:
        return 16384 + 1 + in.small(50000);
    default: {
        const int side = 1 + in.word() % 4096;
        return first && side > kLargestFirstSurface ? kLargestFirstSurface : side;
    }
    }
}

// Most selectors spread a word from 100 before the view to 100 past it: with an extent of 480, 0
// gives -100 and 65535 gives 580.
float coordinate(Bytes& in, float extent) {
    switch (in.small(16)) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return std::numeric_limits<float>::infinity();
    case 2:
        return -std::numeric_limits<float>::infinity();
    case 3:
        return -1e30f;
    default:
        return float(in.word()) / 65535.0f * (extent + 200) - 100;
    }
}

HostSession::TouchPhase phaseOf(int n) {
    switch (n) {
    case 0:
        return HostSession::TouchPhase::Began;
    case 1:
        return HostSession::TouchPhase::Moved;
    case 2:
        return HostSession::TouchPhase::Ended;
    default:
        return HostSession::TouchPhase::Cancelled;
    }
}

void touches(HostSession& session, Bytes& in) {
    const HostSession::TouchPhase phase = phaseOf(in.small(4));
    size_t count = size_t(in.small(12));
    if (count == 11)
        count = 1000 + in.small(100000); // a storm
    size_t points = count;
    if (in.small(16) == 0)
        points = size_t(in.small(12)); // arrays of different lengths
    std::vector<int> ids(count);
    std::vector<engine::Vec2> at(points);
    const engine::Size view = session.viewSize();
    // The first 64 ids run from -1 to 6, so fingers often repeat within an event and match ones
    // already down. Later pointers use their index and consume no input.
    for (size_t i = 0; i < count; ++i)
        ids[i] = i < 64 ? in.small(8) - 1 : int(i);
    for (size_t i = 0; i < points; ++i)
        at[i] = i < 64 ? engine::Vec2(coordinate(in, view.width), coordinate(in, view.height))
                       : engine::Vec2(float(i % 700), float(i % 900));
    session.touches(phase, ids, at);
}

} // namespace

HostInputFuzz::HostInputFuzz()
    : root_(std::filesystem::temp_directory_path() /
            ("princess-host-fuzz-" + std::to_string(::getpid()))),
      quiet_(std::make_unique<ScopedEnvironment>("PRINCESS_QUIET", "1")) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Must come before the session is made, so that it starts from process-start state.
    SharedState::resetToProcessStart();
    session_ = std::make_unique<HostSession>();
    session_->configure({"en", PRINCESS_DEFAULT_CONTENT_DIR, (root_ / "data").string()});
    // Memory stays flat over millions of inputs.
    session_->onEngineMade([](engine::Engine& engine) { engine.events().setRecording(false); });
}

HostInputFuzz::~HostInputFuzz() {
    // The session goes first, so its data folder is not removed while it is still alive.
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void HostInputFuzz::feed(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    HostSession& session = *session_;
    // A call begun on the last byte still runs, with zeros for its missing arguments.
    for (int call = 0; call < kMostCalls && !in.empty(); ++call) {
        switch (in.small(10)) {
        case 0:
            // Once the engine exists the session ignores this; before that, an empty language or
            // data folder keeps the earlier one.
            session.configure({in.text(4), {}, {}});
            break;
        case 1: {
            const bool first = !session.started();
            const int width = surfaceSide(in, first), height = surfaceSide(in, first);
            session.rendererInit(width, height);
            break;
        }
        case 2:
            for (int n = 1 + in.small(8); n > 0; --n) {
                // One frame in eight goes back a second; the others advance 0 to 0.255 seconds.
                now_ += (in.small(8) == 0) ? -1.0 : double(in.byte()) / 1000.0;
                session.renderFrame(now_);
            }
            break;
        case 3:
            // The frame clock answers 0 for these times, so a launched game draws without
            // stepping, and now_ stays usable.
            session.renderFrame(in.small(2) ? std::numeric_limits<double>::quiet_NaN()
                                            : std::numeric_limits<double>::infinity());
            break;
        case 4:
        case 5:
            touches(session, in);
            break;
        case 6:
            session.backKey();
            break;
        case 7:
            session.pause();
            break;
        case 8:
            session.resume();
            break;
        default:
            session.nativeMethod(kNativeMethods[in.small(5)], in.text(24));
            break;
        }
    }
}
