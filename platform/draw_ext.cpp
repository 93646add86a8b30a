/*
 * Keeps one process-wide pointer to the installed device provider and falls back to a
 * function-local fixed-metrics provider while it is null.
 */
#include "platform/draw_ext.h"

#include <utility>

#include "platform/fixed_dc.h"

namespace kt {

namespace {
TDeviceProvider* installed = nullptr;
}  // namespace

TDeviceProvider& Devices() {
  static TFixedDeviceProvider fixed;
  return installed ? *installed : fixed;
}

TDeviceProvider* SetDevices(TDeviceProvider* provider) { return std::exchange(installed, provider); }

}  // namespace kt
