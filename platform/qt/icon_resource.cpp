#include "platform/qt/icon_resource.h"

#include <string>

#include <QImage>

#include "platform/resources.h"

namespace kt {

QPixmap IconResource(std::string_view name) {
  if (name.empty()) return {};
  const std::optional<std::string_view> data = FindResource("icons/" + std::string(name) + ".xpm");
  if (!data) return {};
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(data->data()), static_cast<int>(data->size()),
                          "XPM"))
    return {};
  return QPixmap::fromImage(image);
}

}  // namespace kt
