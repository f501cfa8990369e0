// Named notifications: observers by owner, in the order added, safe to change during a post.

#include "engine/app/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::NotificationCenter;

TEST(NotificationCenter, CallsTheObserversOfANameInOrder) {
    NotificationCenter centre;
    std::vector<std::string> heard;
    // Owners are told apart by address alone; the values of these variables play no part.
    int a = 0, b = 0;
    centre.addObserver(&a, "event_come_to_foreground", [&] { heard.push_back("a"); });
    centre.addObserver(&b, "event_come_to_foreground", [&] { heard.push_back("b"); });
    centre.addObserver(&b, "other", [&] { heard.push_back("other"); });
    // post() returns how many observers it called: two here, as the observer of "other" is left
    // out.
    EXPECT_EQ(centre.post("event_come_to_foreground"), 2u);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(centre.post("nobody listens"), 0u);

    centre.removeObserver(&a, "event_come_to_foreground");
    // Removes b under both of its names, which is why "other" is empty as well.
    centre.removeAllObservers(&b);
    EXPECT_EQ(centre.post("event_come_to_foreground"), 0u);
    EXPECT_EQ(centre.observerCount("other"), 0u);
}

TEST(NotificationCenter, ObserversAddedOrRemovedDuringAPostCountFromTheNext) {
    NotificationCenter centre;
    int owner = 0, late = 0, calls = 0, lateCalls = 0;
    // The first post calls this observer, which removes itself and adds the late one, and still
    // returns 1 with lateCalls at 0. The second post reaches only the late observer, so both
    // counters end at 1.
    centre.addObserver(&owner, "n", [&] {
        ++calls;
        centre.removeAllObservers(&owner);
        centre.addObserver(&late, "n", [&] { ++lateCalls; });
    });
    EXPECT_EQ(centre.post("n"), 1u);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(centre.post("n"), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lateCalls, 1);
}
