// The lesson content of the learn screens, as the content tables give it: one table per
// category (its screens, each with its word and the sound its speaker says), the sound of
// every card word, and the target scale of the screens that grow their tiles smaller.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/files.hpp"
#include "runtime/name_index.hpp"

namespace wg {

struct LearnScreen {
  std::string screen;
  std::string word;
  std::string sound;  // what the category's speaker says on this screen
  std::string category;
  std::string group;  // the menu entry that leads to its run (the category, or an animal group)
  double target_scale = 1;
};

struct LearnCategory {
  std::string name;
  std::string close;  // "learn" or "animals": which close button leads back
  std::vector<std::string> groups;
};

class LearnContent {
 public:
  // Reads DIR/card_sounds.json and DIR/learn/<category>.json for each category, in that order.
  static LearnContent load(const Files& files, const std::string& dir,
                           const std::vector<std::string>& categories);
  // The tables as load() made them, from the rows of another form of the data that `file`
  // names: a screen twice or a word without its card sound throws LoadError.
  static LearnContent from_rows(std::map<std::string, std::string> card_sounds,
                                std::vector<LearnCategory> categories,
                                std::vector<LearnScreen> screens, const std::string& file);

  const std::map<std::string, std::string>& card_sounds() const { return card_sounds_; }
  const std::vector<LearnCategory>& categories() const { return categories_; }
  // Every learn screen, category by category, group by group, in paging order.
  const std::vector<LearnScreen>& screens() const { return screens_; }
  const LearnScreen* find(const std::string& screen) const;

 private:
  std::map<std::string, std::string> card_sounds_;
  std::vector<LearnCategory> categories_;
  std::vector<LearnScreen> screens_;
  NameIndex by_screen_;
  // Indexes row `i`; false when its screen stands in another row already.
  bool index(std::size_t i);
  bool index_last() { return index(screens_.size() - 1); }
};

}  // namespace wg
