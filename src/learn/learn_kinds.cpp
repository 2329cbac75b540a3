#include "learn/learn_kinds.hpp"

#include "learn/letter_tile.hpp"
#include "learn/word_card.hpp"
#include "learn/word_speaker.hpp"

namespace wg {

void define_learn_kinds(KindRegistry& kinds, const LearnContent& learn, const LearnTables& tables) {
  kinds.define("word_card", "", [&learn](const std::vector<std::string>& p) {
    KindRegistry::Made made;
    auto it = p.size() == 1 ? learn.card_sounds().find(p[0]) : learn.card_sounds().end();
    if (it == learn.card_sounds().end()) {
      made.error = "the parameter must be a word of card_sounds";
      return made;
    }
    std::string sound = it->second;
    made.factory = [sound](const Kind& k) { return std::make_unique<word_card>(k, sound); };
    return made;
  });

  kinds.define("spell_button", "", [&tables](const std::vector<std::string>& p) {
    KindRegistry::Made made;
    if (!p.empty()) {
      made.error = "takes no parameters";
      return made;
    }
    made.factory = [&tables](const Kind& k) {
      return std::make_unique<spell_button>(k, k, tables);
    };
    return made;
  });

  kinds.define("letter_tile", "spell_button", [&kinds, &tables](const std::vector<std::string>& p) {
    KindRegistry::Made made;
    if (p.size() != 1 || p[0].size() != 1 || p[0][0] < 'a' || p[0][0] > 'z') {
      made.error = "the parameter must be one letter a to z";
      return made;
    }
    const Kind* family = kinds.get("spell_button");
    char letter = p[0][0];
    made.factory = [family, &tables, letter](const Kind& k) {
      return std::make_unique<letter_tile>(k, *family, tables, letter);
    };
    return made;
  });

  kinds.define("word_speaker", "spell_button",
               [&kinds, &tables, &learn](const std::vector<std::string>& p) {
                 KindRegistry::Made made;
                 bool known = false;
                 for (const auto& c : learn.categories())
                   known = known || (p.size() == 1 && c.name == p[0]);
                 if (!known) {
                   made.error = "the parameter must be a learn category";
                   return made;
                 }
                 const Kind* family = kinds.get("spell_button");
                 std::string category = p[0];
                 made.factory = [family, &tables, category](const Kind& k) {
                   return std::make_unique<word_speaker>(k, *family, tables,
                                                         tables.speaker_sounds.at(category));
                 };
                 return made;
               });
}

}  // namespace wg
