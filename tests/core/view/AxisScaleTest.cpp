#include "view/AxisScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rilvex {
namespace {

TEST(AxisScale, LinearTruncatesTowardZero) {
  struct Case {
    double from, to;
    int length;
    double value;
    int position;
  };
  const Case cases[] = {
      {-5.0, 25.0, 3200, -5.0, 0},  // the value axis of a strip
      {-5.0, 25.0, 3200, 25.0, 3200},
      {-5.0, 25.0, 3200, 0.0, 533},      // 533.33
      {-5.0, 25.0, 3200, -6.0, -106},    // -106.67: toward zero, not down
      {1000, 3500, 25000, 1250, 2500},   // a station axis
      {3500, 1000, 25000, 1250, 22500},  // descending: larger stations to the left
      {0.0, 3.0, 30, 0.3, 3},            // exact results stay exact
      {0.0, 1.0, 100, 1e300, 2147483647},
      {2.0, 2.0, 100, 5.0, 0},  // degenerate
  };
  for (const auto& c : cases) {
    const AxisScale scale(c.from, c.to, c.length);
    EXPECT_EQ(scale.ToPosition(c.value), c.position) << c.from << ".." << c.to << " " << c.value;
  }
}

TEST(AxisScale, InverseMapsPositionsBack) {
  const AxisScale stations(1000, 3500, 25000);
  EXPECT_DOUBLE_EQ(stations.ToValue(0), 1000);
  EXPECT_DOUBLE_EQ(stations.ToValue(2500), 1250);
  EXPECT_DOUBLE_EQ(stations.ToValue(25000), 3500);
  const AxisScale descending(3500, 1000, 25000);
  EXPECT_DOUBLE_EQ(descending.ToValue(22500), 1250);
  EXPECT_DOUBLE_EQ(AxisScale(2, 2, 100).ToValue(50), 2);
  EXPECT_DOUBLE_EQ(AxisScale(0, 10, 0).ToValue(50), 0);
}

TEST(AxisScale, Logarithmic) {
  const AxisScale scale(1.0, 1000.0, 3000, AxisKind::Log10);
  EXPECT_EQ(scale.ToPosition(1.0), 0);
  EXPECT_EQ(scale.ToPosition(10.0), 1000);
  EXPECT_EQ(scale.ToPosition(1000.0), 3000);
  EXPECT_EQ(scale.ToPosition(0.1), -1000);
  EXPECT_NEAR(scale.ToValue(2000), 100.0, 1e-9);
  // A value at or below 0 has no place on a log axis: saturated, never undefined.
  EXPECT_EQ(scale.ToPosition(0.0), -2147483647 - 1);
  EXPECT_EQ(scale.ToPosition(-1.0), 0);  // NaN
  EXPECT_EQ(AxisScale(0.0, 10.0, 100, AxisKind::Log10).ToPosition(5.0), 0);
}

}  // namespace
}  // namespace rilvex
