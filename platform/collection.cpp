// Built-in persistent collections:
//   50  TCollection<TObject>: count (i16), limit (i16), delta (i16), count stored objects
//   51  TStrCollection: count, limit, delta, count texts (u16 length, bytes), duplicates (u8)

#include "platform/collection.h"

#include <cstring>

namespace kt {

int TStrCollection::Compare(const std::string_view& a, const std::string_view& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);  // memcmp compares unsigned bytes
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::unique_ptr<TStrCollection> TStrCollection::Load(TStream& s) {
  auto c = std::make_unique<TStrCollection>(0, 0);
  if (!c->LoadItems(s)) return nullptr;
  return c;
}

void TStrCollection::PutItem(TStream& s, const std::string* item) const {
  s.WriteText(item ? std::string_view(*item) : std::string_view());
}

std::unique_ptr<std::string> TStrCollection::GetItem(TStream& s) {
  return std::make_unique<std::string>(s.ReadText());
}

namespace detail {

void RegisterBuiltInTypes() {
  RegisterType<TCollection<TObject>>(50);
  RegisterType<TStrCollection>(51);
}

}  // namespace detail

}  // namespace kt
