// Decodes a sound clip to PCM. With libvorbisfile linked (the desktop), an Ogg Vorbis clip is
// decoded by it and a WAV by SDL, each kept in its own rate, sample format and channels.
// Without it (the web build, whose SDL_mixer decodes Ogg Vorbis through code of its own),
// SDL_mixer decodes the clip, straight to the audio device's form.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdl/clip_pcm.hpp"

namespace wg {

// Whether a clip of `frames` frames in `format` may be decoded (`from_header`: its length is
// read from its header, before decoding) or kept (once decoded). If not, it says why in `why`.
using AdmitClip = std::function<bool(const PcmFormat& format, std::uint64_t frames,
                                     bool from_header, std::string& why)>;

// The clip in `rw` (left open), asking `admit` before it decodes, when the header tells the
// length, and again once decoded. `device` is the audio device's form. Null, with the reason
// in `why`, for a clip that is not admitted or cannot be decoded.
std::optional<Pcm> decode_clip(SDL_RWops* rw, const PcmFormat& device, const AdmitClip& admit,
                               std::string& why);

// Whether clips are decoded in their own form, not the device's.
bool clips_in_own_form();

}  // namespace wg
