#include "scenario_support.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/folder_files.hpp"
#include "platform/headless/sim.hpp"

namespace wg::test {

AppData& source_assets() {
  static const FolderFiles files(WG_SOURCE_DIR "/assets");
  static std::unique_ptr<AppData> data = AppData::load(files);
  return *data;
}

std::vector<std::string> SimResult::lines() const {
  std::vector<std::string> out_lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) out_lines.push_back(l);
  return out_lines;
}

SimResult run(const std::vector<std::string>& args, const std::string& script) {
  std::vector<const char*> argv = {"wordgarden-sim"};
  for (const auto& a : args) argv.push_back(a.c_str());
  SimResult r;
  std::ostringstream out, err;
  std::istringstream in(script);
  try {
    SimOptions o = parse_sim_args(static_cast<int>(argv.size()), argv.data());
    r.status = run_sim(source_assets().screen_data, source_assets().kinds, o, in, out, err);
  } catch (const std::exception& e) {
    err << e.what();
    r.status = 2;
  }
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::vector<std::string> without_adverts(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    auto space = l.find(' ');
    std::string rest = space == std::string::npos ? l : l.substr(space + 1);
    if (rest.rfind("ad ", 0) != 0 && rest.rfind("log ", 0) != 0) out.push_back(l);
  }
  return out;
}

std::string check_scenario(const std::string& path) {
  std::ifstream file(path);
  if (!file) return "cannot read " + path;
  std::vector<std::string> args, expected, forbidden, stderr_parts;
  std::string script;
  bool exact = false;
  std::vector<std::string> exact_verbs;  // empty: every line counts
  int status = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("# args:", 0) == 0) {
      std::istringstream words(line.substr(7));
      for (std::string w; words >> w;) args.push_back(w);
    } else if (line == "# exact" || line.rfind("# exact ", 0) == 0) {
      exact = true;
      std::istringstream words(line.substr(7));
      for (std::string w; words >> w;) exact_verbs.push_back(w);
    } else if (line.rfind("# exit:", 0) == 0) {
      status = std::stoi(line.substr(7));
    } else if (line.rfind("# stderr:", 0) == 0) {
      stderr_parts.push_back(line.substr(line.find_first_not_of(' ', 9)));
    } else if (line.rfind("> ", 0) == 0) {
      expected.push_back(line.substr(2));
    } else if (line.rfind("!> ", 0) == 0) {
      forbidden.push_back(line.substr(3));
    } else {
      script += line + "\n";
    }
  }
  SimResult r = run(args, script);
  std::ostringstream why;
  if (r.status != status)
    why << "exit status " << r.status << ", expected " << status << "; stderr: " << r.err << "\n";
  for (const auto& part : stderr_parts) {
    if (r.err.find(part) == std::string::npos)
      why << "stderr lacks '" << part << "': " << r.err << "\n";
  }
  const auto lines = r.lines();
  if (exact) {
    std::vector<std::string> counted;
    for (const auto& l : lines) {
      std::istringstream words(l);
      std::string frame, verb;
      words >> frame >> verb;
      if (exact_verbs.empty() ||
          std::find(exact_verbs.begin(), exact_verbs.end(), verb) != exact_verbs.end())
        counted.push_back(l);
    }
    if (counted != expected) {
      why << "trace differs; got:\n";
      for (const auto& l : lines) why << "  " << l << "\n";
    }
  } else {
    std::size_t at = 0;
    for (const auto& e : expected) {
      std::size_t found = at;
      while (found < lines.size() && lines[found] != e) ++found;
      if (found == lines.size()) {
        why << "missing, in order: '" << e << "'\n";
        break;
      }
      at = found + 1;
    }
    if (!why.str().empty()) {
      why << "trace was:\n";
      for (std::size_t i = 0; i < lines.size() && i < 400; ++i) why << "  " << lines[i] << "\n";
    }
  }
  for (const auto& f : forbidden) {
    for (const auto& l : lines) {
      if (l == f) why << "must not appear: '" << f << "'\n";
    }
  }
  return why.str();
}

}  // namespace wg::test
