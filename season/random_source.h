#pragma once
// The run-time random generator behind Random(n), as one replaceable object.
//
// The programs seed the default generator from the clock at start-up
// (Randomize); tests install a fixed or scripted generator instead, or pass
// one to the routine under test.

#include <cstdint>
#include <random>
#include <vector>

namespace kt {

class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  // A whole number 0 .. n - 1, uniformly; 0 when n <= 1.
  virtual int Random(int n) = 0;
};

// A pseudo-random sequence from a seed.
class TSeededRandom : public TRandomSource {
 public:
  explicit TSeededRandom(std::uint32_t seed = 0) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  int Random(int n) override;

 private:
  std::mt19937 engine_;
};

// Answers the given values in turn, then starts over; each value is taken
// modulo n (so a script written for one table cannot step outside another).
// An empty script answers 0.
class TScriptedRandom : public TRandomSource {
 public:
  TScriptedRandom() = default;
  explicit TScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
  int Random(int n) override;
  // How many values were asked for so far.
  int Draws() const { return draws_; }

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
  int draws_ = 0;
};

// The generator that Random(n) uses: the one installed, else the built-in
// seeded generator.
TRandomSource& RunTimeRandom();
// Installs `source` (not owned; nullptr restores the built-in one) and
// answers the one it replaces (nullptr for the built-in one).
TRandomSource* SetRunTimeRandom(TRandomSource* source);
// Seeds the built-in generator from the clock.
void Randomize();

}  // namespace kt
