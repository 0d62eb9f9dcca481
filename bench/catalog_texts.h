// Catalog-like texts for the benchmarks: 148-byte entries with a title of common words that
// share their beginnings ("The Night of the ..."), a director drawn from a few thousand
// names, a year, a genre out of a dozen, notes and a picture file name.
#ifndef VLM_BENCH_CATALOG_TEXTS_H_
#define VLM_BENCH_CATALOG_TEXTS_H_

#include <cstdint>
#include <string>

#include "tests/support/catalog_builder.h"

namespace vlm::bench {

class CatalogTexts {
  // A small, fast generator: the texts cost little next to what is timed.
  struct SplitMix {
    uint64_t state;
    uint64_t operator()() {
      uint64_t z = (state += 0x9e3779b97f4a7c15ull);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      return z ^ (z >> 31);
    }
  };

 public:
  // Line lengths: 30 + 20 + 4 + 10 + 50 + 18, with status and links 148 bytes an entry.
  static CatalogShape shape(int32_t entries) {
    CatalogShape c = catalogShape({{"TITLE", 3, 30},
                                   {"DIRECTOR", 3, 20},
                                   {"YEAR", 2, 4},
                                   {"GENRE", 2, 10},
                                   {"NOTES", 2, 50},
                                   {"PICTURE", 2, 18}});
    c.entryCount = entries;
    return c;
  }

  // The text of a line of an entry; the same entry always gets the same text.
  static std::string text(int32_t entry, int line) {
    SplitMix rng{static_cast<uint64_t>(entry) * 7919u + static_cast<uint64_t>(line)};
    auto pick = [&rng](uint64_t n) {
      // Skewed towards the first few, as common words are.
      uint64_t a = rng() % n;
      uint64_t b = rng() % n;
      return a < b ? a : b;
    };
    static const char* const words[] = {
        "The",    "Night",  "of",      "the",    "Return",  "Day",      "A",     "Man",
        "Last",   "Love",   "Story",   "City",   "Dark",    "King",     "House", "War",
        "Little", "Secret", "Journey", "Lost",   "Blue",    "Time",     "Women", "Island",
        "Road",   "Home",   "Summer",  "Winter", "Murder",  "Mystery",  "Heart", "Stranger",
        "Moon",   "Empire", "Ghost",   "River",  "Brother", "Daughter", "Dream", "Fire"};
    static const char* const first[] = {"John",  "Alfred", "Billy", "Howard", "Frank",   "George",
                                        "Fritz", "Akira",  "Jean",  "Orson",  "Ingmar",  "Sidney",
                                        "David", "Robert", "Peter", "Martin", "Michael", "James"};
    static const char* const last[] = {
        "Ford",      "Hitchcock", "Wilder",   "Hawks",   "Capra",  "Cukor",  "Lang",   "Kurosawa",
        "Renoir",    "Welles",    "Bergman",  "Lumet",   "Lean",   "Altman", "Wyler",  "Curtiz",
        "Scorsese",  "Mann",      "Walsh",    "Sturges", "Huston", "Kazan",  "Ray",    "Stevens",
        "Zinnemann", "Preminger", "Minnelli", "Donen",   "Sirk",   "Fuller", "Siegel", "Aldrich"};
    static const char* const genres[] = {"Drama",    "Comedy", "Western", "Musical",
                                         "Thriller", "Horror", "War",     "Crime",
                                         "Romance",  "Sci-Fi", "Family",  "Documentary"};
    switch (line) {
      case 1: {
        std::string t = words[pick(40)];
        for (uint64_t w = 1 + rng() % 4; w > 0; --w) {
          t += ' ';
          t += words[pick(40)];
        }
        if (rng() % 4 == 0) t += " " + std::to_string(2 + rng() % 5);
        return t.substr(0, 30);
      }
      case 2:
        return (std::string(first[pick(18)]) + " " + last[rng() % 32] +
                (rng() % 3 == 0 ? " Jr" : ""))
            .substr(0, 20);
      case 3:
        return std::to_string(1920 + rng() % 100);
      case 4:
        return genres[pick(12)];
      case 5:
        return "Seen " + std::to_string(1 + rng() % 30) + " times; copy on tape shelf " +
               std::to_string(rng() % 900);
      case 6:
        return "PIC" + std::to_string(entry % 100000) + ".PCX";
      default:
        return {};
    }
  }
};

}  // namespace vlm::bench

#endif  // VLM_BENCH_CATALOG_TEXTS_H_
