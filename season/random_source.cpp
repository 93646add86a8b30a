/*
 * Supplies random numbers from an installed source or, without one, from a built-in generator made
 * on first use.
 */
#include "season/random_source.h"

#include <chrono>

namespace kt {
namespace {

TSeededRandom& BuiltIn() {
  static TSeededRandom generator;
  return generator;
}

TRandomSource* installed = nullptr;

}  // namespace

int TSeededRandom::Random(int n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

int TScriptedRandom::Random(int n) {
  ++draws_;
  if (values_.empty()) return 0;
  int v = values_[next_];
  next_ = (next_ + 1) % values_.size();
  if (n <= 1) return 0;
  // The remainder keeps the sign of v: -7 with n = 5 gives -2, and adding 5 makes it 3.
  v %= n;
  return v < 0 ? v + n : v;
}

TRandomSource& RunTimeRandom() { return installed ? *installed : BuiltIn(); }

TRandomSource* SetRunTimeRandom(TRandomSource* source) {
  TRandomSource* old = installed;
  installed = source;
  return old;
}

// Seeds only the built-in generator, even while another is installed.
void Randomize() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
               std::chrono::steady_clock::now().time_since_epoch().count();
  BuiltIn().Seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

}  // namespace kt
