#include "content/sound_file.hpp"

#include "content/shown.hpp"

namespace wg {

namespace {

constexpr std::size_t page_header = 27;  // up to and with the segment count
constexpr std::size_t largest_page = page_header + 255 + 255 * 255;

std::uint64_t little_endian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint64_t v = 0;
  for (std::size_t i = count; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

bool page_starts(std::string_view bytes, std::size_t at) {
  return bytes.size() - at >= page_header && bytes.substr(at, 4) == "OggS" && bytes[at + 4] == 0;
}

// The length of the page at `at`, when its header and segment table lie in `bytes`.
std::optional<std::size_t> page_length(std::string_view bytes, std::size_t at) {
  const auto segments = static_cast<unsigned char>(bytes[at + 26]);
  if (bytes.size() - at < page_header + segments) return std::nullopt;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i)
    body += static_cast<unsigned char>(bytes[at + page_header + i]);
  return page_header + segments + body;
}

}  // namespace

ClipLook read_clip_format(const FileEnds& file) {
  const std::string_view head = file.head, tail = file.tail;
  // The first page starts the stream and holds the 30-byte identification header alone.
  if (!page_starts(head, 0) || !(head[5] & 0x02))
    return {std::nullopt, "is not an Ogg file (it does not begin with the first page of a stream)"};
  const auto segments = static_cast<unsigned char>(head[26]);
  const std::size_t packet = page_header + segments;
  if (segments == 0 || head.size() < packet + 30 || head[page_header] != 30 ||
      head.substr(packet, 7) != "\x01vorbis" || little_endian(head, packet + 7, 4) != 0 ||
      !(head[packet + 29] & 1))
    return {std::nullopt, "is not an Ogg Vorbis file (no Vorbis identification header first)"};
  ClipFormat f;
  f.channels = static_cast<unsigned char>(head[packet + 11]);
  f.rate = static_cast<std::uint32_t>(little_endian(head, packet + 12, 4));
  const std::uint64_t serial = little_endian(head, 14, 4);
  // The last page of the stream. When the whole file is at hand (every clip of a word is a
  // few kilobytes), the pages are followed from the first, one header each; otherwise it is
  // the last capture pattern in the tail whose page ends where the file does.
  std::optional<std::size_t> last;
  if (tail.size() == file.size) {
    for (std::size_t at = 0; at < tail.size();) {
      const auto length = page_starts(tail, at) ? page_length(tail, at) : std::nullopt;
      if (!length || *length > tail.size() - at) {
        last.reset();
        break;
      }
      last = at;
      at += *length;
    }
  } else {
    for (std::size_t at = tail.rfind("OggS"); at != std::string_view::npos && !last;
         at = at == 0 ? std::string_view::npos : tail.rfind("OggS", at - 1)) {
      if (page_starts(tail, at) && page_length(tail, at) == tail.size() - at) last = at;
    }
  }
  if (!last || little_endian(tail, *last + 14, 4) != serial)
    return {std::nullopt, "does not end with a whole Ogg page of its stream"};
  const auto granule = static_cast<std::int64_t>(little_endian(tail, *last + 6, 8));
  if (granule < 0) return {std::nullopt, "does not end with a whole Ogg page of its stream"};
  if (f.rate > 0) f.seconds = static_cast<double>(granule) / f.rate;
  return {f, ""};
}

std::string sound_file_fault(const Files& files, std::string_view path) {
  if (files.vouches_for(path)) return "";  // checked as it was packed, proven whole since
  auto ends = files.ends(path, 512, 8192);
  if (!ends) {
    const std::string why = files.fault(path);
    return why.empty() ? "missing" : "cannot be read: " + why;
  }
  if (ends->size > max_clip_bytes)
    return "is " + std::to_string(ends->size) + " bytes, more than the " +
           std::to_string(max_clip_bytes) + " a clip may hold";
  auto look = read_clip_format(*ends);
  if (!look.format && ends->tail.size() < ends->size) {
    // A last page longer than the first look took in.
    ends = files.ends(path, 512, largest_page);
    if (!ends) {
      const std::string why = files.fault(path);
      return why.empty() ? "cannot be read whole" : "cannot be read whole: " + why;
    }
    look = read_clip_format(*ends);
  }
  if (!look.format) return look.fault;
  const ClipFormat& f = *look.format;
  if (f.channels == 0 || f.channels > max_clip_channels)
    return "has " + std::to_string(f.channels) + " channels; a clip has 1 or 2";
  if (f.rate < min_clip_rate || f.rate > max_clip_rate)
    return "is sampled at " + std::to_string(f.rate) + " Hz; a clip is sampled at " +
           std::to_string(min_clip_rate) + " to " + std::to_string(max_clip_rate) + " Hz";
  if (f.seconds > max_clip_seconds)
    return "lasts " + number_text(f.seconds) + " s, longer than the " +
           number_text(max_clip_seconds) + " s a word or a letter needs";
  return "";
}

}  // namespace wg
