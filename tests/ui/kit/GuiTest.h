#pragma once

#include <gtest/gtest.h>

#include "ui/kit/GuiApplication.h"

// The base of every GUI test: the offscreen application exists, and a Qt warning (other than
// the offscreen platform's own notices) fails the test; no top-level window may stay shown
// after it.
class GuiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
