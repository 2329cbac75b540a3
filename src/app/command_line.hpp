// The tools' shared answer to their command line: --help and --version on standard output,
// a bad option refused on standard error with the usage line.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string_view>

namespace wg {

// Parses argv into `app`. Returns the status to exit with when the program should stop there
// (0 after printing the help or the version, 2 after refusing the command line), or nothing.
// `usage` is the usage line, ending in a newline; `what` one sentence saying what NAME does.
inline std::optional<int> answer_command_line(CLI::App& app, int argc, char** argv,
                                              std::string_view name, std::string_view usage,
                                              std::string_view what) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    const CLI::Formatter format;
    std::cout << usage << what << '\n'
              << format.make_positionals(&app)
              << format.make_groups(&app, CLI::AppFormatMode::Normal);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << name << ": " << e.what() << '\n' << usage;
    return 2;
  }
  return std::nullopt;
}

}  // namespace wg
