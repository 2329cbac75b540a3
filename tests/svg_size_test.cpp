// Reading the size an SVG declares on its root element, as the rasteriser would take it.
#include "content/svg_size.hpp"

#include <gtest/gtest.h>

namespace wg {
namespace {

TEST(SvgSize, WidthAndHeightOrElseTheViewBox) {
  struct Case {
    const char* text;
    double w, h;  // 0 for none
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="256" viewBox="0 0 32 32">)",
       512, 256},
      {R"(<?xml version="1.0"?><!-- a comment --><svg width='40px' height = "30px">)", 40, 30},
      {R"(<svg viewBox="0 0 160 90" xmlns="http://www.w3.org/2000/svg">)", 160, 90},
      {R"(<svg viewBox="-5,-5 20,10">)", 20, 10},
      {"<svg\nwidth=\"3\"\nheight=\"4\">", 3, 4},
      // The stroke-width of a child is not the root's width.
      {R"(<svg viewBox="0 0 8 2"><rect stroke-width="5" width="9" height="9"/></svg>)", 8, 2},
      {R"(<svgx width="1" height="1"><svg width="6" height="2">)", 6, 2},
      // An <svg in a comment before the root is not the root.
      {R"(<!-- <svg width="1" height="1"> --><svg width="5" height="4">)", 5, 4},
      // What the rasteriser works out on its own: no answer here.
      {R"(<svg width="100%" height="100%" viewBox="0 0 4 3">)", 0, 0},
      {R"(<svg width="10mm" height="5mm">)", 0, 0},
      {R"(<svg width="10" viewBox="0 0 4 3">)", 0, 0},
      {R"(<svg width="0" height="5">)", 0, 0},
      {R"(<svg viewBox="0 0 0 3">)", 0, 0},
      {R"(<svg>)", 0, 0},
      {R"(<svg width="5" height="5")", 0, 0},
      {"not an svg at all", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const auto size = svg_declared_size(c.text);
    if (c.w == 0) {
      EXPECT_FALSE(size) << c.text;
    } else {
      ASSERT_TRUE(size) << c.text;
      EXPECT_EQ(size->w, c.w) << c.text;
      EXPECT_EQ(size->h, c.h) << c.text;
    }
  }
}

// The root element stands after whatever XML allows before it; an <svg inside a comment or a
// doctype is no root, and a text that ends before the root's tag does asks for more.
TEST(SvgRoot, FoundAfterDeclarationsCommentsAndADoctype) {
  using S = SvgRoot::Status;
  const struct {
    std::string text;
    S status;
    const char* tag;
  } cases[] = {
      {R"(<svg width="3" height="4"></svg>)", S::found, R"( width="3" height="4")"},
      {"\xef\xbb\xbf <svg>", S::found, ""},
      {"<svg/>", S::found, "/"},
      {"<sv", S::needs_more, ""},
      {"<!DOC", S::needs_more, ""},
      {"<svg\n\tviewBox='0 0 1 1'>", S::found, "\n\tviewBox='0 0 1 1'"},
      {R"(<?xml version="1.0"?><!-- licence --><svg a="b">)", S::found, R"( a="b")"},
      {"<!-- " + std::string(5000, 'x') + " --><svg a='1'>", S::found, " a='1'"},
      {R"(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "x.dtd"><svg>)", S::found, ""},
      {R"(<!DOCTYPE svg [ <!ENTITY e "<svg width='9'>"> ]><svg k="v">)", S::found, R"( k="v")"},
      {R"(<?xml?><?style x?><!--a--><!--b-->  <svg t=">">)", S::found, R"( t=">")"},
      {R"(<!-- <svg width="1" height="1"> --><html>)", S::not_svg, ""},
      {R"(<svgx width="1"><svg width="6" height="2">)", S::not_svg, ""},
      {R"(<html><svg>)", S::not_svg, ""},
      {"text <svg>", S::not_svg, ""},
      {"\x89PNG\r\n\x1a\n", S::not_svg, ""},
      {"<!-- a comment that does not end", S::needs_more, ""},
      {R"(<?xml version="1.0")", S::needs_more, ""},
      {R"(<svg width="3" height=)", S::needs_more, ""},
      {R"(<svg width=">)", S::needs_more, ""},
      {"   ", S::needs_more, ""},
  };
  for (const auto& c : cases) {
    const SvgRoot root = svg_root(c.text);
    EXPECT_EQ(root.status, c.status) << c.text;
    if (c.status == S::found) {
      EXPECT_EQ(root.tag, c.tag) << c.text;
    }
  }
}

}  // namespace
}  // namespace wg
