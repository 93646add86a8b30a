#pragma once
// Resources (menus, dialog templates, accelerators, string tables, coefficient
// tables) are files under resources/, compiled into every program.
//
// String tables: resources/strings/*.str, one string per line as
// "<id><TAB><text>"; '#' starts a comment line; the text may use the escapes
// \t \n \r \\ and \xNN (a Windows-1252 byte). A line "<id><TAB>" is an empty string.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

namespace detail {
struct EmbeddedResource {
  const char* path;
  const char* data;
  std::size_t size;
};
extern const EmbeddedResource kEmbeddedResources[];
}  // namespace detail

// The bytes of the resource file at `path` (relative to resources/, '/' separated,
// compared without regard to case), or nullopt.
std::optional<std::string_view> FindResource(std::string_view path);

// Paths of all resource files under `folder` (e.g. "strings").
std::vector<std::string> ListResources(std::string_view folder);

// The string with `id` from all string tables; nullopt when there is none.
std::optional<std::string> FindString(int id);

// The string with `id`, or "" when there is none (like LoadString).
std::string LoadString(int id);

// Parses one string table text into (id, text) pairs; malformed lines are skipped.
std::vector<std::pair<int, std::string>> ParseStringTable(std::string_view text);

}  // namespace kt
