#include "model/LCmd.h"

#include <gtest/gtest.h>

TEST(LCmd, HelloFrame) {
    const BSTM expected{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
    EXPECT_EQ(CM_MCS_CMD(1, cmd::kHello).ToBytes(), expected);
}
