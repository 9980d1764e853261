/*
 * Confirms the tests build against the store library with one ClassifyMeasures call expecting 0
 * for "cup" and "g".
 */
#include <gtest/gtest.h>
#include "store/ingredients.h"
TEST(Smoke, Builds) { EXPECT_EQ(quillamet::ClassifyMeasures("cup", "g"), 0); }
