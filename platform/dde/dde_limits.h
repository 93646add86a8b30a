#pragma once
// What a serving instance grants the other ends of its connections. Tests
// shorten the times.

namespace kt::dde {

struct ServerLimits {
  int maxConnections = 64;      // more are closed as soon as they connect
  int helloTimeoutMs = 10000;   // a connection must name its topic by then
  int frameTimeoutMs = 10000;   // a frame begun must be whole by then
};

// The limits in force; changes apply to connections made afterwards.
ServerLimits& Limits();

}  // namespace kt::dde
