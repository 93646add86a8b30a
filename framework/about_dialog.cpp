/*
 * Gathers heap, memory, file-handle and screen figures and writes them as text into the controls
 * of a dialog. SetupWindow drives it: the statistics functions are called directly, while the
 * screen facts pass through a small device class and DeviceCapsText into DisplayTexts, which
 * formats them. The layouts are then recomputed for the new texts, and only after that is the
 * dialog placed. A figure that can't be read becomes a fallback value, 0 or 100 percent, instead
 * of an error.
 */
#include "framework/about_dialog.h"

#include <malloc.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QtGlobal>

#include "data/str_utils.h"
#include "platform/qt/qt_image_dc.h"

namespace kt {
namespace {

constexpr std::size_t kTextMax = 127;

// The key must start the line and be followed by a colon, so it can't match a longer name that
// begins the same way. Values are in kB, so 16 becomes 16384. An unreadable file or absent key
// gives 0.
std::uint64_t MemInfo(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    std::uint64_t kb = 0;
    fields >> kb;
    return kb * 1024;
  }
  return 0;
}

// The screen as a device whose version is the toolkit's.
class TScreenFacts : public TQtInfoDC {
 public:
  TScreenFacts(TSize size, int dpi, int depth) : TQtInfoDC(size, dpi, false), depth_(depth) {}
  int GetDeviceCaps(int index) const override {
    // Qt 6.5 gives 605, the hundredths that DisplayTexts divides by 100 again.
    if (index == dcDriverVersion) return QT_VERSION_MAJOR * 100 + QT_VERSION_MINOR;
    if (index == dcBitsPixel) return depth_;
    if (index == dcPlanes) return 1;
    return TQtInfoDC::GetDeviceCaps(index);
  }

 private:
  int depth_;
};

}  // namespace

void GetHeapBlockStats(std::uint32_t& blocks, std::uint32_t& allocated, std::uint32_t& free) {
  struct mallinfo2 info = mallinfo2();
  // Sizes above 32 bits stick at the maximum instead of wrapping to a small number.
  auto clamp32 = [](std::size_t v) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(v, 0xFFFFFFFFu));
  };
  // The main arena counts as one segment, each mapped block as another.
  blocks = clamp32(1 + info.hblks);
  // Adds the separately mapped bytes to the arena's, to match the segment count above.
  allocated = clamp32(info.arena + info.hblkhd);
  free = clamp32(info.fordblks);
}

std::uint64_t GetFreeSpace(int) { return MemInfo("MemAvailable"); }

int GetFreeSystemResources(int which) {
  auto handles = [] {
    struct rlimit limit {};
    // Without a usable limit everything counts as free; the zero test also guards the division
    // below.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == 0 || limit.rlim_cur == RLIM_INFINITY)
      return 100;
    std::error_code ec;
    std::uint64_t open = 0;
    // The error code overloads keep a failure from throwing; the count then stops where it was.
    // The descriptor opened for this listing is counted too.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      ++open;
    // The limit can be lowered below the number already open, and the unsigned subtraction would
    // then wrap. With a limit of 1024 and 24 open, the result is 97.
    if (open >= limit.rlim_cur) return 0;
    return static_cast<int>((limit.rlim_cur - open) * 100 / limit.rlim_cur);
  };
  auto memory = [] {
    std::uint64_t total = MemInfo("MemTotal");
    if (total == 0) return 100;
    return static_cast<int>(std::min<std::uint64_t>(100, MemInfo("MemAvailable") * 100 / total));
  };
  switch (which) {
    case 1: return handles();
    case 2: return memory();
    default: return std::min(handles(), memory());
  }
}

TDisplayTexts DisplayTexts(const TDeviceCapsInfo& info, int bitsPerPixel) {
  TDisplayTexts t;
  t.version = RealToText(info.driverVersion / 100.0, 6, 2);
  t.technology = info.technology;
  t.resolution = IntToText(info.horzRes) + "x" + IntToText(info.vertRes);
  // A display of 16 bits or more has more colours than the 16-bit count holds.
  std::uint64_t colors = info.colors;
  // A depth of 24 gives 16777216. The bounds keep the shift within 64 bits; outside them the count
  // stays 0.
  if (colors == 0 && bitsPerPixel > 0 && bitsPerPixel < 64) colors = std::uint64_t{1} << bitsPerPixel;
  t.colors = std::to_string(colors);
  if (info.paletteColors > 0) t.colors += "/" + std::to_string(info.paletteColors);
  t.raster = info.raster;
  t.dib = info.bitmap;
  return t;
}

TAboutDialog::TAboutDialog(TWindow* parent, std::string_view productName, std::string_view version,
                           std::string_view helpFile)
    : THelpDialog(parent, "GENERICABOUT", dpCentre, 0, dpCentre, 0, helpFile, 0),
      productName_(productName),
      version_(version) {}

void TAboutDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  auto cut = [](std::string s) { return s.substr(0, kTextMax); };
  SetCaption(cut("About " + productName_));
  SetDlgItemText(100, cut(productName_));
  SetDlgItemText(110, cut(version_));
  SetDlgItemText(300, std::to_string(GetFreeSpace(0)));
  std::uint32_t blocks = 0, allocated = 0, free = 0;
  GetHeapBlockStats(blocks, allocated, free);
  SetDlgItemText(510, std::to_string(allocated));
  SetDlgItemText(511, std::to_string(blocks));
  SetDlgItemText(512, std::to_string(free));
  // Widened to signed 64 bits first, so a free figure above the allocated one would show as
  // negative instead of wrapping.
  SetDlgItemText(513, std::to_string(static_cast<std::int64_t>(allocated) - free));
  SetDlgItemText(310, IntToText(GetFreeSystemResources(0)) + " %");
  SetDlgItemText(311, IntToText(GetFreeSystemResources(1)) + " %");
  SetDlgItemText(312, IntToText(GetFreeSystemResources(2)) + " %");

  // Prefers the screen the dialog is on. If there is no primary screen either, the texts are built
  // from a default info and depth 0.
  QScreen* screen = Widget() && Widget()->screen() ? Widget()->screen() : QGuiApplication::primaryScreen();
  TDeviceCapsInfo info;
  int depth = 0;
  if (screen) {
    depth = screen->depth();
    TScreenFacts facts({screen->size().width(), screen->size().height()},
                       static_cast<int>(screen->logicalDotsPerInchY()), depth);
    info = DeviceCapsText(&facts);
  }
  TDisplayTexts texts = DisplayTexts(info, depth);
  SetDlgItemText(400, texts.version);
  SetDlgItemText(401, texts.technology);
  SetDlgItemText(402, texts.resolution);
  SetDlgItemText(403, texts.colors);
  SetDlgItemText(404, texts.raster);
  SetDlgItemText(405, texts.dib);
  // The figures are longer than the template's placeholders: the nested
  // frames are measured again, innermost first, then the dialog.
  if (QWidget* w = Widget()) {
    // The list has parents before their descendants, so walking it backwards refreshes inner size
    // hints before an outer layout uses them.
    const QList<QWidget*> nested = w->findChildren<QWidget*>();
    for (auto it = nested.rbegin(); it != nested.rend(); ++it)
      if (QLayout* layout = (*it)->layout()) {
        layout->invalidate();
        layout->activate();
      }
    if (w->layout()) {
      w->layout()->invalidate();
      w->layout()->activate();
    }
    w->adjustSize();
  }
  // Comes last because adjustSize changes the size that a centred position depends on.
  Place();
}

}  // namespace kt
