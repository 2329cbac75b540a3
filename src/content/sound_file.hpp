// The start-up look at a sound file: an Ogg Vorbis clip whose format and length are read from
// its first and last pages alone, without decoding it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/files.hpp"

namespace wg {

// Bounds on a clip. Every sound is a word, a letter or a button's click: the longest recording
// lasts 1.22 s (snd_race_car), so 5 s leaves room for slower voices and still keeps a clip
// decoded at the device's rate (48 kHz stereo, 16 bit: 0.96 MB) small. A clip of 5 s at a
// high Vorbis bitrate (500 kbit/s) is some 310 KB; 1 MiB bounds a file whose last page lies.
constexpr double max_clip_seconds = 5;
constexpr std::uint64_t max_clip_bytes = std::uint64_t{1} << 20;
constexpr unsigned max_clip_channels = 2;
constexpr std::uint32_t min_clip_rate = 8000;
constexpr std::uint32_t max_clip_rate = 48000;

struct ClipFormat {
  unsigned channels = 0;
  std::uint32_t rate = 0;
  double seconds = 0;
};

// The format of an Ogg Vorbis file from its start (the identification header on the first
// page) and its end (the last page's granule position: the samples up to its end), or a
// reason it is no whole Ogg Vorbis file. `tail` must hold the whole last page.
struct ClipLook {
  std::optional<ClipFormat> format;
  std::string fault;
};
ClipLook read_clip_format(const FileEnds& file);

// What is wrong with the clip at `path` of `files`, as words that follow its name ("missing",
// "lasts 3600 s, ..."), or "" when it is an Ogg Vorbis clip within the bounds above. Reads
// the file's first 512 and last 8 KiB (more only when its last page is longer); nothing of a
// file the reader vouches for (Files::vouches_for: a pack's entry).
std::string sound_file_fault(const Files& files, std::string_view path);

}  // namespace wg
