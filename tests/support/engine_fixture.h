// Test fixtures that own a platform::Engine: logic only (no window, no GL),
// or with a headless window and a GLES 3 context. Both step the clock by a
// fixed frame time so waits and animations are exact.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"

namespace testing_support {

inline constexpr double kFrame = 0.1;  // seconds a frame; exact sums in tests

// The engine a test owns, made from `Desc()` before each test and gone after it.
template <class Desc>
class OwnEngine : public ::testing::Test {
 protected:
  void SetUp() override { engine_ = std::make_unique<platform::Engine>(Desc{}()); }
  void TearDown() override { engine_.reset(); }
  platform::Engine& engine() { return *engine_; }
  platform::Scene& scene() { return engine_->scenes().active(); }
  void Frames(int n) { engine_->Frames(n); }

 private:
  std::unique_ptr<platform::Engine> engine_;
};

struct LogicOnly {
  platform::EngineDesc operator()() const { return {.fixedDt = kFrame}; }
};
struct HeadlessGl {
  platform::EngineDesc operator()() const {
    return {.window = platform::WindowDesc{.width = 64, .height = 64, .headless = true, .resizable = false},
            .fixedDt = kFrame};
  }
};

class EngineTest : public OwnEngine<LogicOnly> {};
class GlEngineTest : public OwnEngine<HeadlessGl> {};

}  // namespace testing_support
