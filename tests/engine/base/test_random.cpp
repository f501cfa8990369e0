#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using engine::Random;

namespace {

std::vector<uint32_t> draw(Random& random, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(random.next());
    return out;
}

// The generator is splitmix64 taking the high half of each output; these are the published first
// outputs of splitmix64 from state 0, so any machine or compiler must give exactly these.
TEST(Random, MatchesTheReferenceSplitmixSequence) {
    Random random(0);
    EXPECT_EQ(random.next(), 0xe220a839u);
    EXPECT_EQ(random.next(), 0x6e789e6au);
    EXPECT_EQ(random.next(), 0x06c45d18u);
}

TEST(Random, SameSeedSameNumbersAndReseedStartsOver) {
    for (uint32_t seed : {0u, 1u, 42u, 0xffffffffu}) {
        Random a(seed), b(seed);
        std::vector<uint32_t> first = draw(a, 1000);
        EXPECT_EQ(first, draw(b, 1000)) << seed;
        a.reseed(seed);
        EXPECT_EQ(draw(a, 1000), first) << seed;
    }
}

TEST(Random, DifferentSeedsGiveDifferentSequences) {
    std::set<std::vector<uint32_t>> sequences;
    for (uint32_t seed = 0; seed < 64; ++seed) {
        Random random(seed);
        sequences.insert(draw(random, 8));
    }
    EXPECT_EQ(sequences.size(), 64u);
}

TEST(Random, SeedZeroIsNotDegenerate) {
    Random random(0);
    std::set<uint32_t> values;
    for (uint32_t v : draw(random, 1000))
        values.insert(v);
    EXPECT_GT(values.size(), 990u);
}

TEST(Random, UnitValuesAreMultiplesOfTwoToTheMinus24InRange) {
    Random random(3);
    for (int i = 0; i < 100000; ++i) {
        float u = random.nextUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        float scaled = u * 16777216.0f;
        ASSERT_EQ(scaled, std::floor(scaled));
        float s = random.nextSigned();
        ASSERT_GE(s, -1.0f);
        ASSERT_LT(s, 1.0f);
    }
}

// Roughly uniform: 20 bins of [0, 1) pass a chi-square test, and every output bit is set about
// half of the time.
TEST(Random, IsRoughlyUniform) {
    Random random(12345);
    const int n = 200000, bins = 20;
    std::vector<int> counts(bins, 0);
    std::vector<int> bitCounts(32, 0);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        float u = random.nextUnit();
        sum += u;
        ++counts[static_cast<int>(u * bins)];
        uint32_t v = random.next();
        for (int b = 0; b < 32; ++b)
            bitCounts[b] += (v >> b) & 1;
    }
    double expected = static_cast<double>(n) / bins, chi2 = 0;
    for (int c : counts)
        chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 43.8); // 19 degrees of freedom, p = 0.001
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    for (int b = 0; b < 32; ++b)
        EXPECT_NEAR(bitCounts[b], n / 2, n / 100) << "bit " << b;
}

} // namespace
