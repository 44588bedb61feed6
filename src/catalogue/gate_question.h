// The question of the grown-up gate: a multiplication of two numbers from 3
// to 9 ("What is 6 × 3?"), which a reader who knows the times tables answers
// at once and a child of three to eight cannot, with four different
// answers to pick from. The three wrong ones are near misses a guess would
// land on (a factor more or less, the sum, the next ten), so that the right
// one does not stand out. A pure function of the random source.
#pragma once

#include <array>
#include <random>
#include <string>

namespace tintora {

struct GateQuestion {
  static constexpr int kSmallest = 3;  // each factor is from kSmallest to kLargest
  static constexpr int kLargest = 9;
  static constexpr int kAnswers = 4;

  int a = 0, b = 0;
  std::array<int, kAnswers> answers{};  // all different, all positive
  int right = 0;                        // the index of a × b in answers

  // "What is 6 × 3?"
  std::string Text() const;
  bool SameAs(const GateQuestion& other) const { return a == other.a && b == other.b; }
};

// A new question; never the same multiplication as `previous` (when given).
GateQuestion MakeGateQuestion(std::mt19937& random, const GateQuestion* previous = nullptr);

}  // namespace tintora
