// An output stream buffer that hands every complete line written to it, without its newline,
// to a callback: the recording platform writes its trace here instead of to a terminal.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace wg::monkey {

class LineSink : public std::streambuf {
 public:
  using Handler = std::function<void(std::string_view line)>;
  explicit LineSink(Handler handler) : handler_(std::move(handler)) {}

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    put(traits_type::to_char_type(ch));
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) put(s[i]);
    return n;
  }

 private:
  void put(char c) {
    if (c != '\n') {
      pending_.push_back(c);
      return;
    }
    handler_(pending_);
    pending_.clear();
  }

  Handler handler_;
  std::string pending_;
};

}  // namespace wg::monkey
