// Which window events send the game to the background and bring it back, each once.

#include "WindowAttention.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace {

using Change = WindowAttention::Change;

// The two lists go together by position: changes[i] is the answer expected to events[i], so they
// must have the same length.
struct Story {
    const char* what;
    std::vector<Uint8> events;
    std::vector<Change> changes;
};

// Shows a story by its name where GoogleTest would otherwise print its raw bytes.
void PrintTo(const Story& c, std::ostream* os) {
    *os << c.what;
}

class WindowAttentionStory : public ::testing::TestWithParam<Story> {};

TEST_P(WindowAttentionStory, ChangesOnlyWhenThePlayerLeavesOrReturns) {
    // One object takes the whole story, since its answer depends on the events before.
    WindowAttention attention;
    std::vector<Change> got;
    for (Uint8 event : GetParam().events)
        got.push_back(attention.onWindowEvent(event));
    EXPECT_EQ(got, GetParam().changes) << GetParam().what;
}

// After MINIMIZED the player is already away, so FOCUS_LOST changes nothing; RESTORED brings the
// game back, and FOCUS_GAINED then has nothing left to do. A new object counts the player as
// present, so gaining focus first is no change either.
INSTANTIATE_TEST_SUITE_P(
    Stories, WindowAttentionStory,
    ::testing::Values(
        Story{"focus lost and regained",
              {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
              {Change::Lost, Change::Regained}},
        Story{"minimised: focus goes too, but the game goes to the background once",
              {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
               SDL_WINDOWEVENT_FOCUS_GAINED},
              {Change::Lost, Change::None, Change::Regained, Change::None}},
        Story{"hidden", {SDL_WINDOWEVENT_HIDDEN}, {Change::Lost}},
        Story{"focus at the start changes nothing",
              {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_EXPOSED},
              {Change::None, Change::None, Change::None}},
        Story{"moving and resizing are not leaving",
              {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED},
              {Change::None, Change::None, Change::None}}));

} // namespace
