#include "looks.hpp"

#include <cstdio>

namespace wg::gen {

using nlohmann::ordered_json;

namespace {

constexpr const char* ink = "#1d2b53";

ordered_json rect(double x, double y, double w, double h, const std::string& fill, double radius,
                  const std::string& stroke = "", double stroke_width = 0) {
  ordered_json r = {{"type", "round_rect"}, {"x", x},          {"y", y}, {"w", w}, {"h", h},
                    {"fill", fill},         {"radius", radius}};
  if (!stroke.empty()) {
    r["stroke"] = stroke;
    r["stroke_width"] = stroke_width;
  }
  return r;
}

ordered_json ellipse(double x, double y, double w, double h, const std::string& fill,
                     const std::string& stroke = "", double stroke_width = 0) {
  ordered_json e = {{"type", "ellipse"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"fill", fill}};
  if (!stroke.empty()) {
    e["stroke"] = stroke;
    e["stroke_width"] = stroke_width;
  }
  return e;
}

ordered_json centred(double w, double h, ordered_json layers) {
  return {{"w", w}, {"h", h}, {"ox", w / 2}, {"oy", h / 2}, {"layers", std::move(layers)}};
}

}  // namespace

std::string hex(unsigned rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffffu);
  return buf;
}

std::string letter_colour(char letter) {
  static const unsigned palette[] = {0xffd6a5, 0xfdffb6, 0xcaffbf, 0x9bf6ff,
                                     0xa0c4ff, 0xbdb2ff, 0xffc6ff};
  return hex(palette[(letter - 'a') % 7]);
}

void add_backdrops(Builder& b) {
  struct Backdrop {
    const char* name;
    unsigned sky, hill, far_hill;
  };
  for (Backdrop d : {Backdrop{"intro", 0xe6f5ff, 0xbfe6b0, 0xd7efc9},
                     Backdrop{"menu", 0xe6f5ff, 0xc9ebbd, 0xdcf2d1},
                     Backdrop{"learn", 0xfff8e8, 0xf1e2bf, 0xf7edd5},
                     Backdrop{"quiz", 0xeaf3ff, 0xcfe3f7, 0xdfecfa}}) {
    const double w = layout::width, h = layout::height;
    b.picture(std::string("backdrop:") + d.name,
              {{"w", w},
               {"h", h},
               {"ox", 0},
               {"oy", 0},
               {"layers", ordered_json::array({rect(0, 0, w, h, hex(d.sky), 0),
                                               ellipse(-400, 760, 1500, 520, hex(d.far_hill)),
                                               ellipse(500, 800, 1600, 480, hex(d.hill))})}});
    b.kind(std::string("backdrop:") + d.name, std::string("backdrop:") + d.name);
  }
  b.picture("picture:garden",
            centred(520, 520,
                    ordered_json::array({b.image("pictures/intro/garden.svg", 0, 0, 520, 520)})));
  b.kind("picture:garden", "picture:garden");
  b.kind("intro_timer", "");
}

void add_buttons(Builder& b) {
  struct Button {
    const char* kind;
    const char* file;
    unsigned ring;
  };
  const double s = layout::button;
  for (Button k :
       {Button{"quit_button", "quit", 0xe85d5d}, Button{"rate_button", "rate", 0xf2b01e},
        Button{"quiz_close_button", "close_quiz", 0x5b8def},
        Button{"learn_close_button", "close_learn", 0x5b8def},
        Button{"animals_close_button", "close_animals", 0x5b8def},
        Button{"previous_button", "previous", 0x3fb56b}, Button{"next_button", "next", 0x3fb56b}}) {
    const std::string pic = std::string("button:") + k.file;
    b.picture(
        pic, centred(s, s,
                     ordered_json::array({ellipse(0, 0, s, s, "#ffffff", hex(k.ring), 8),
                                          b.image(std::string("pictures/ui/") + k.file + ".svg", 20,
                                                  20, s - 40, s - 40)})));
    b.kind(k.kind, pic);
  }
}

void add_learn_looks(Builder& b) {
  const double t = layout::tile;
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::string name = std::string("tile:") + c;
    b.picture(name, centred(t, t,
                            ordered_json::array({rect(0, 0, t, t, letter_colour(c), 24, ink, 4),
                                                 {{"type", "glyph"},
                                                  {"text", std::string(1, c)},
                                                  {"x", 0},
                                                  {"y", 0},
                                                  {"w", t},
                                                  {"h", t},
                                                  {"fill", ink}}})));
    b.kind(std::string("letter_tile:") + c, name);
  }
  const double s = layout::speaker;
  b.picture(
      "speaker",
      centred(s, s,
              ordered_json::array({ellipse(0, 0, s, s, "#ffe08a", "#e0a800", 6),
                                   b.image("pictures/ui/speaker.svg", 28, 28, s - 56, s - 56)})));
}

void add_card(Builder& b, const std::string& word) {
  const std::string name = "card:" + word;
  if (b.has_picture(name)) return;
  const double c = layout::card;
  b.picture(name, centred(c, c,
                          ordered_json::array({rect(0, 0, c, c, "#ffffff", 44, "#e9d7ae", 8),
                                               b.image("pictures/words/" + word + ".svg", 40, 40,
                                                       c - 80, c - 80)})));
  b.kind("word_card:" + word, name);
}

void add_menu_entry(Builder& b, const std::string& entry, double size) {
  const std::string name = "menu:" + entry;
  const double inset = size * 0.12;
  b.picture(name,
            centred(size, size,
                    ordered_json::array({rect(0, 0, size, size, "#ffffff", size * 0.14,

                                              hex(0xf2b01e), 10),
                                         b.image("pictures/menu/" + entry + ".svg", inset, inset,
                                                 size - 2 * inset, size - 2 * inset)})));
}

}  // namespace wg::gen
