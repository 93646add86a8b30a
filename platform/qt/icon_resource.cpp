#include "platform/qt/icon_resource.h"

#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "platform/resources.h"

namespace kt {

namespace {

// The quoted strings of an XPM file's C array, in order, outside comments.
std::vector<std::string> XpmStrings(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
    } else if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) break;
      out.emplace_back(text.substr(i + 1, end - i - 1));
      i = end;
    }
  }
  return out;
}

}  // namespace

QPixmap IconResource(std::string_view name) {
  if (name.empty()) return {};
  const std::optional<std::string_view> data = FindResource("icons/" + std::string(name) + ".xpm");
  if (!data) return {};
  // Read from the strings by the toolkit's own XPM reader: no image format
  // plugins are looked for and loaded, as a file's data would be.
  const std::vector<std::string> strings = XpmStrings(*data);
  if (strings.empty()) return {};
  int width = 0, height = 0, colors = 0, perPixel = 0;
  std::istringstream header(strings[0]);
  if (!(header >> width >> height >> colors >> perPixel) || width <= 0 || height <= 0 || colors <= 0 ||
      perPixel <= 0)
    return {};
  // The reader takes as many strings as the header says there are.
  if (strings.size() < 1 + static_cast<std::size_t>(colors) + static_cast<std::size_t>(height)) return {};
  std::vector<const char*> lines;
  for (const std::string& s : strings) lines.push_back(s.c_str());
  const QImage image(lines.data());
  if (image.isNull()) return {};
  return QPixmap::fromImage(image);
}

}  // namespace kt
