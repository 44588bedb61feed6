#include "catalogue/gate_question.h"

#include <algorithm>
#include <vector>

namespace tintora {

std::string GateQuestion::Text() const {
  return "What is " + std::to_string(a) + " \u00D7 " + std::to_string(b) + "?";
}

GateQuestion MakeGateQuestion(std::mt19937& random, const GateQuestion* previous) {
  std::uniform_int_distribution<int> factor(GateQuestion::kSmallest, GateQuestion::kLargest);
  GateQuestion q;
  do {
    q.a = factor(random);
    q.b = factor(random);
  } while (previous && q.SameAs(*previous));
  const int product = q.a * q.b;
  // Near misses: one factor one more or one less, the sum, ten more or less.
  std::vector<int> misses = {product + q.a, product - q.a, product + q.b, product - q.b,
                             q.a + q.b,     product + 10,  product - 10,  product + 1};
  std::shuffle(misses.begin(), misses.end(), random);
  std::vector<int> picked = {product};
  for (int m : misses)
    if (picked.size() < GateQuestion::kAnswers && m > 0 && std::find(picked.begin(), picked.end(), m) == picked.end())
      picked.push_back(m);
  // product + 1, product + a and product + 10 differ from each other and
  // from the product (a is 3 to 9), so four are always found.
  std::shuffle(picked.begin(), picked.end(), random);
  for (int i = 0; i < GateQuestion::kAnswers; ++i) {
    q.answers[static_cast<std::size_t>(i)] = picked[static_cast<std::size_t>(i)];
    if (picked[static_cast<std::size_t>(i)] == product) q.right = i;
  }
  return q;
}

}  // namespace tintora
