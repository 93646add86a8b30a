#pragma once
// A program's print font through its start: the main window made and shown
// as the program makes it asks for no printer (the print support loads only
// when a printer is needed), and the print font it answers to
// wm_GetPrintFont afterwards is the one ReadFontSetting reads from the
// section, with and without a stored setting.

#include <QTimer>

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/fonts.h"
#include "data/ini_settings.h"
#include "framework/framework_messages.h"
#include "platform/draw_ext.h"
#include "platform/fixed_dc.h"
#include "platform/qt/application.h"
#include "platform/qt/window.h"

namespace kt::test {

// Forwards to the provider installed before and counts the printers asked for.
class TCountingDevices : public TDeviceProvider {
 public:
  TCountingDevices() : previous_(SetDevices(this)) {}
  ~TCountingDevices() override { SetDevices(previous_); }
  TCountingDevices(const TCountingDevices&) = delete;
  TCountingDevices& operator=(const TCountingDevices&) = delete;

  int printersAsked = 0;

  std::unique_ptr<TDC> ScreenDC() override { return Inner().ScreenDC(); }
  std::unique_ptr<TDC> CreateIC(std::string_view driver, std::string_view device,
                                std::string_view port) override {
    ++printersAsked;
    return Inner().CreateIC(driver, device, port);
  }
  int FullScreenHeight() override { return Inner().FullScreenHeight(); }

 private:
  TDeviceProvider& Inner() { return previous_ ? *previous_ : fixed_; }

  TDeviceProvider* previous_;
  TFixedDeviceProvider fixed_;
};

// `makeApp` answers a new application of the program (a unique_ptr).
template <class MakeApp>
void ExpectPrintFontMeasuredOnlyWhenAsked(const char* section, MakeApp makeApp) {
  const struct {
    const char* name;
    const char* stored;  // nullptr: none
  } cases[] = {{"none stored", nullptr}, {"stored", "\"Courier\",11,700,Italic"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteIniString(section, ini::kPrintFont, c.stored));
    auto app = makeApp();
    TApplication* running = app.get();
    auto devices = std::make_unique<TCountingDevices>();
    TCountingDevices* counted = devices.get();
    int askedAtStart = -1;
    const TLogFont* answered = nullptr;
    TLogFont font, read;
    QTimer::singleShot(0, [&] {
      TWindow* main = running->MainWindow();
      if (!main) return;
      askedAtStart = counted->printersAsked;
      answered = reinterpret_cast<const TLogFont*>(main->SendMessage(wm_GetPrintFont));
      if (answered) font = *answered;
      // What a start that measured at once read.
      read = ReadFontSetting(true, IniFilePath().string(), section, ini::kPrintFont);
      main->CloseWindow();
    });
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(askedAtStart, 0);
    EXPECT_GT(counted->printersAsked, 0);
    devices.reset();
    app.reset();
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(font, read);
    if (c.stored) {
      EXPECT_NE(font.weight, DefaultPrintFont().weight);
    }
  }
}

}  // namespace kt::test
