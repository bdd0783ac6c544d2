/*
 * Checks rt::Random with fixed seeds: equal seeds repeat a sequence, reseeding restarts it, and
 * next() and below() keep within their half-open ranges.
 */
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, SameSeedSameSequenceAndEveryValueInTheHalfOpenRange) {
  rt::Random a(42), b(42), c(43);
  std::vector<double> sa, sb, sc;
  for (int i = 0; i < 1000; ++i) {
    sa.push_back(a.next());
    sb.push_back(b.next());
    sc.push_back(c.next());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  double sum = 0;
  for (double v : sa) {
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    sum += v;
  }
  EXPECT_NEAR(sum / 1000, 0.5, 0.05);
  a.seed(42);
  EXPECT_EQ(a.next(), sa[0]);
}

TEST(Random, BelowStaysInRangeAndReachesBothEnds) {
  rt::Random r(7);
  bool low = false, high = false;
  // With 2000 draws over five values, missing either end by chance is practically impossible.
  for (int i = 0; i < 2000; ++i) {
    int v = r.below(5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    low = low || v == 0;
    high = high || v == 4;
  }
  EXPECT_TRUE(low && high);
  // An empty range gives 0.
  EXPECT_EQ(r.below(0), 0);
}

}  // namespace
