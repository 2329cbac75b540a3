// The start-up look at picture and sound files on arbitrary bytes: the same bytes as a picture
// (PNG header, SVG root element and declared size) and as a clip (Ogg pages, Vorbis
// identification header). Either may refuse them only with words of printable ASCII; what
// it accepts must lie within the bounds it checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/memory_files.hpp"
#include "content/picture_file.hpp"
#include "content/sound_file.hpp"
#include "content/svg_size.hpp"
#include "fuzz_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string data(reinterpret_cast<const char*>(bytes), size);
  wg::MemoryFiles files;
  files.put("p.svg", data);
  files.put("s.ogg", data);

  const std::string picture = wg::picture_file_fault(files, "p.svg");
  wg::fuzz::expect_one_printable_line(picture);
  if (picture.empty()) {
    const auto root = wg::svg_root(data);
    const bool png = data.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
    if (!png) {
      if (root.status != wg::SvgRoot::Status::found)
        wg::fuzz::fault("accepted SVG without root", data);
      const auto declared = wg::svg_tag_size(root.tag);
      if (!declared ||
          !(declared->w <= wg::max_picture_side && declared->h <= wg::max_picture_side))
        wg::fuzz::fault("accepted SVG beyond bounds", data);
    }
  }

  const std::string clip = wg::sound_file_fault(files, "s.ogg");
  wg::fuzz::expect_one_printable_line(clip);
  if (clip.empty()) {
    const auto look = wg::read_clip_format(*files.ends("s.ogg", 512, std::size_t{1} << 20));
    if (!look.format || look.format->channels < 1 || look.format->channels > 2 ||
        look.format->rate < wg::min_clip_rate || look.format->rate > wg::max_clip_rate ||
        !(look.format->seconds <= wg::max_clip_seconds))
      wg::fuzz::fault("accepted clip beyond bounds", data.substr(0, 64));
  }
  return 0;
}
