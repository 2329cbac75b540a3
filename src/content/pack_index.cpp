#include "content/pack_index.hpp"

#include <algorithm>
#include <charconv>

#include "content/shown.hpp"

namespace wg {

namespace {

constexpr std::string_view magic = "wordgarden-pack";
constexpr std::uint64_t version = 1;

// The next space-separated number of `line` from `at` on, its digits alone (no sign, no
// leading zero but for 0 itself); `at` moves past it and one space.
std::optional<std::uint64_t> number(std::string_view line, std::size_t& at) {
  const std::size_t end = std::min(line.find(' ', at), line.size());
  const std::string_view digits = line.substr(at, end - at);
  if (digits.empty() || digits.size() > 20 || (digits.size() > 1 && digits[0] == '0'))
    return std::nullopt;
  std::uint64_t v = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
  at = end + 1;
  return v;
}

// A path below the assets root: folders and a name, no empty, "." or ".." part, nothing but
// printable ASCII.
bool plain_path(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  if (!std::all_of(path.begin(), path.end(), [](char c) { return c > ' ' && c < 0x7f; }))
    return false;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

std::string header(std::uint64_t count, std::uint64_t bytes) {
  return std::string(magic) + " " + std::to_string(version) + " " + std::to_string(count) + " " +
         std::to_string(bytes) + "\n";
}

struct Header {
  std::uint64_t count = 0, bytes = 0;
  std::size_t length = 0;  // of the line, with its newline
};

std::optional<Header> read_header(std::string_view head, std::string_view name,
                                  std::string& fault) {
  const std::string not_a_pack = std::string(name) +
                                 ": is not a pack of pictures and sounds (its first line is not '" +
                                 std::string(magic) + " 1 COUNT BYTES')";
  const std::size_t newline = head.find('\n');
  if (newline == std::string_view::npos || head.substr(0, magic.size() + 1) != "wordgarden-pack ") {
    fault = not_a_pack;
    return std::nullopt;
  }
  const std::string_view line = head.substr(0, newline);
  std::size_t at = magic.size() + 1;
  const auto v = number(line, at);
  if (!v) {
    fault = not_a_pack;
    return std::nullopt;
  }
  if (*v != version) {
    fault = std::string(name) + ": is a pack of version " + std::to_string(*v) +
            "; this app reads version " + std::to_string(version);
    return std::nullopt;
  }
  const auto count = number(line, at);
  const auto bytes = at <= line.size() ? number(line, at) : std::nullopt;
  if (!count || !bytes || at != line.size() + 1) {
    fault = not_a_pack;
    return std::nullopt;
  }
  if (*count > max_pack_entries || *bytes > max_pack_index_bytes || *bytes <= newline) {
    fault = std::string(name) + ": its first line claims " + std::to_string(*count) +
            " entries in an index of " + std::to_string(*bytes) + " bytes, beyond the " +
            std::to_string(max_pack_entries) + " entries and " +
            std::to_string(max_pack_index_bytes) + " bytes a pack may have";
    return std::nullopt;
  }
  return Header{*count, *bytes, newline + 1};
}

}  // namespace

PackIndex::Size PackIndex::index_bytes(std::string_view head, std::string_view name) {
  Size out;
  if (const auto h = read_header(head, name, out.fault)) out.bytes = h->bytes;
  return out;
}

std::optional<PackIndex> PackIndex::parse(std::string_view index, std::uint64_t pack_size,
                                          std::string_view name, std::string& fault) {
  const auto h = read_header(index, name, fault);
  if (!h) return std::nullopt;
  const std::string pack(name);
  if (index.size() < h->bytes) {
    fault = pack + ": is cut short within its index (" + std::to_string(pack_size) + " bytes of " +
            std::to_string(h->bytes) + ")";
    return std::nullopt;
  }
  index = index.substr(0, static_cast<std::size_t>(h->bytes));
  PackIndex out;
  out.entries_.reserve(static_cast<std::size_t>(h->count));
  std::uint64_t end = h->bytes;  // where the entries so far end
  std::size_t at = h->length;
  for (std::uint64_t n = 1; n <= h->count; ++n) {
    const std::string where = pack + ": index line " + std::to_string(n + 1);
    const std::size_t newline = index.find('\n', at);
    if (newline == std::string_view::npos) {
      fault = where + ": the index ends before its " + std::to_string(h->count) + " entries do";
      return std::nullopt;
    }
    const std::string_view line = index.substr(at, newline - at);
    at = newline + 1;
    std::size_t field = 0;
    const auto offset = number(line, field);
    const auto length = offset && field < line.size() ? number(line, field) : std::nullopt;
    const std::string_view path = field < line.size() ? line.substr(field) : std::string_view();
    if (!offset || !length || !plain_path(path)) {
      fault = where + ": is not 'OFFSET LENGTH PATH'";
      return std::nullopt;
    }
    const std::string entry =
        pack + ": entry " + quoted_value(path) + " (index line " + std::to_string(n + 1) + ")";
    if (!out.entries_.empty() && path <= out.entries_.back().path) {
      fault = entry + ": not after " + quoted_value(out.entries_.back().path) +
              " (the paths are sorted, each once)";
      return std::nullopt;
    }
    if (*offset != end - h->bytes) {
      fault = entry + ": starts at " + std::to_string(*offset) + ", not where the entry before " +
              "ends (" + std::to_string(end - h->bytes) + ")";
      return std::nullopt;
    }
    if (end > pack_size || *length > pack_size - end) {
      fault = pack + ": is cut short: entry " + quoted_value(path) + " ends at byte " +
              std::to_string(end + *length) + ", past the pack's end at " +
              std::to_string(pack_size);
      return std::nullopt;
    }
    out.entries_.push_back(PackEntry{std::string(path), end, *length});
    end += *length;
  }
  if (at != index.size()) {
    fault = pack + ": its index holds more than the " + std::to_string(h->count) +
            " entries its first line claims";
    return std::nullopt;
  }
  if (end != pack_size) {
    fault = pack + ": is " + std::to_string(pack_size) + " bytes, " +
            std::to_string(pack_size - end) + " more than its entries end at (" +
            std::to_string(end) + "): not the pack its index describes";
    return std::nullopt;
  }
  return out;
}

const PackEntry* PackIndex::find(std::string_view path) const {
  const auto it =
      std::lower_bound(entries_.begin(), entries_.end(), path,
                       [](const PackEntry& e, std::string_view p) { return e.path < p; });
  return it != entries_.end() && it->path == path ? &*it : nullptr;
}

std::string PackIndex::write(const std::vector<Item>& items) {
  std::string lines;
  std::uint64_t offset = 0;
  for (const Item& i : items) {
    lines += std::to_string(offset) + " " + std::to_string(i.length) + " " + i.path + "\n";
    offset += i.length;
  }
  // The first line holds the index's own size: grown until its digits no longer change it.
  std::uint64_t bytes = lines.size();
  while (header(items.size(), bytes).size() + lines.size() != bytes)
    bytes = header(items.size(), bytes).size() + lines.size();
  return header(items.size(), bytes) + lines;
}

}  // namespace wg
