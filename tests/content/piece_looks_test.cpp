// What a child drags or turns over gives nothing away and shows what it is: a
// drag piece carries the picture of its word in its own drawing (so the
// picture moves with it), the pieces of a page look alike but for their
// pictures, each target shows the word its piece brings and its landing sound
// says it; a memory card's face
// shows its word's picture, the same word as its pair's and no other pair's,
// and every back looks alike and shows no word.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/content/looks.h"

namespace {

using looks::json;
using looks::Symbols;
using looks::Vocabulary;

// A std::set walks its words in sorted order, so the same words give the same text whatever order
// they were found in: {two, one} reads "one+two". An empty set reads "nothing", which lets a
// message say "matched, it shows nothing for two".
std::string joined(const std::set<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : "+") + w;
  return out.empty() ? "nothing" : out;
}

// Both pointers lead into JSON owned elsewhere, so an entry is good only while the package and its
// symbols live. symbol is null when the placement names a symbol the lookup does not have, and
// find() then treats the name as not placed.
struct Placed {
  const json* placement = nullptr;
  const json* symbol = nullptr;
};

// Holds references to the package, the lookup and the vocabulary, so the three must outlive the
// object. One object serves one package: the constructor indexes the placements, faults() picks
// the check for the activity, and both checks report through fault().
class PieceCheck {
 public:
  PieceCheck(const json& package, const Symbols& symbols, const Vocabulary& vocab)
      : package_(package), symbols_(symbols), vocab_(vocab) {
    // Indexes the placements of "main" by name, so the checks can go from a name in the activity
    // table to what stands on the page. Placements without a string name are passed over, and
    // where two share a name the later one replaces the earlier.
    const json* main = symbols_("main");
    if (main && main->contains("placements") && (*main)["placements"].is_array())
      for (const auto& p : (*main)["placements"])
        if (p.contains("name") && p["name"].is_string()) placed_[p["name"].get<std::string>()] = {&p, symbols_(p.value("symbol", ""))};
  }

  // Runs the one check that fits the page's activity. A package of another activity, or one
  // without tables, gives an empty list.
  std::vector<std::string> faults() {
    // value() returns a copy, or the default where the key is absent, so a package lacking a table
    // goes through the checks with empty tables instead of throwing for the missing key.
    const json tables = package_.value("tables", json::object());
    const std::string activity = tables.value("activity", "");
    const json table = tables.value("activityTable", json::object());
    if (activity == "dragDrop") checkDrag(table);
    if (activity == "cardPairs") checkCards(table);
    return faults_;
  }

 private:
  // Keeps the messages in the order they are found and drops repeats, so a piece listed in two
  // stops is told once. The order matters: the cases below compare the first fault.
  void fault(const std::string& s) {
    if (told_.insert(s).second) faults_.push_back(s);
  }

  // Reports a name that has no placement or no known symbol and returns null, on which the callers
  // skip what depends on it. The pointer leads into placed_, which is not changed after the
  // constructor, so it stays valid through a check.
  const Placed* find(const std::string& name) {
    auto it = placed_.find(name);
    if (it == placed_.end() || !it->second.symbol) {
      fault(name + ": is not placed");
      return nullptr;
    }
    return &it->second;
  }

  // Something else on the page, at the piece's place, that shows a word.
  bool pictureBeside(const std::string& name, const json& at) {
    // Positions must be equal exactly, and a missing x or y counts as 0. In the case with "card"
    // beside btn2, both stand at x 20, y 0, so the picture is found there; the piece itself is
    // left out by its name.
    for (const auto& [other, p] : placed_)
      if (other != name && p.symbol && p.placement->value("x", 0.0) == at.value("x", 0.0) &&
          p.placement->value("y", 0.0) == at.value("y", 0.0) && looks::showsWord(*p.symbol, symbols_, vocab_))
        return true;
    return false;
  }

  // Reports each text that foreignTexts returns. By the cases, the piece text "btn2" is one, while
  // the caption "One" on a target and the text marked debug in pieceBare are not.
  void readable(const std::string& name, const json& symbol) {
    for (const auto& t : looks::foreignTexts(symbol, symbols_, vocab_)) fault(name + ": shows the text \"" + t + "\"");
  }

  // Walks the pieces of the stops in table order and checks each one's texts, picture, look,
  // landing sound and target in turn. The first piece found sets the look for the whole page, not
  // just for its own stop.
  void checkDrag(const json& table) {
    std::string firstPiece, firstLook;
    for (const auto& stop : table.value("stops", json::array()))
      for (const auto& row : stop.value("pieces", json::array())) {
        const std::string name = row.value("piece", "");
        const Placed* piece = find(name);
        if (!piece) continue;
        readable(name, *piece->symbol);
        const std::set<std::string> words = looks::wordsShown(*piece->symbol, symbols_, vocab_);
        // A missing picture is told in one of two ways: pieceBare alone "shows no picture of a
        // word", but with "card" at the same place its picture "stands on the page". The row goes
        // on after this, so the look, sound and target are still checked.
        if (words.empty())
          fault(name + (pictureBeside(name, *piece->placement) ? ": its picture stands on the page, not in the piece"
                                                               : ": shows no picture of a word"));
        // The look leaves pictures out, so pieceOne and pieceTwo agree although their pictures
        // differ. pieceGreen does not: its look is "placed" where btn1's is "piece".
        const std::string look = looks::lookOf(*piece->symbol);
        if (firstPiece.empty()) {
          // The reference is set once and not moved on by a piece that differs, so later pieces
          // are still measured against the first and not against their neighbour.
          firstPiece = name, firstLook = look;
        } else if (look != firstLook) {
          fault(name + ": drawn in " + look + " beside " + firstPiece + " in " + firstLook);
        }
        // A row may leave out its sound; only a stated one is checked. This comes before the
        // target because a missing target ends the row, and the sound would then go unchecked.
        if (row.contains("sound")) heard(row.value("sound", ""), name, words);
        // The table does not name the target: it is found by adding "Target" to the piece's name,
        // btn1 giving btn1Target. A page that places it under another name gets the "is not
        // placed" fault.
        const Placed* target = find(name + "Target");
        if (!target) continue;
        readable(name + "Target", *target->symbol);
        // The target must show at least the words of its piece and may show more, since includes()
        // asks for a superset. With btn1 showing {one} and btn1Target showing {two}, the fault
        // reads "shows two where its piece btn1 shows one". includes() needs sorted ranges, which
        // std::set gives.
        const std::set<std::string> asked = looks::wordsShown(*target->symbol, symbols_, vocab_);
        if (asked.empty()) {
          fault(name + "Target: shows no word");
        } else if (!words.empty() && !std::includes(asked.begin(), asked.end(), words.begin(), words.end())) {
          fault(name + "Target: shows " + joined(asked) + " where its piece " + name + " shows " + joined(words));
        }
      }
  }

  // A landing sound says the word of the piece it lands with.
  void heard(const std::string& clip, const std::string& piece, const std::set<std::string>& words) {
    // The clip is followed in steps from its placement to the word: audio1 is placed with symbol
    // saysOne, that symbol plays id "one", the package's sound table has "One." under that id, and
    // the vocabulary turns it into the word one.
    const Placed* sound = find(clip);
    if (!sound) return;
    std::set<std::string> said;
    const json sounds = package_.value("sounds", json::object());
    for (const auto& use : sound->symbol->value("sounds", json::array())) {
      // An id without an entry in the sound table becomes an empty object and adds no word. It
      // gets no message of its own, but a clip with only such ids ends up in the "says no word"
      // fault.
      const json entry = sounds.value(use.value("id", ""), json::object());
      // wordOf may return null for a text that is no word of the vocabulary, so the pointer is
      // tested before it is read.
      if (entry.contains("says") && entry["says"].is_string())
        if (const std::string* word = vocab_.wordOf(entry["says"].get<std::string>())) said.insert(*word);
    }
    if (said.empty()) {
      fault(clip + ": says no word, where its piece " + piece + " shows " + joined(words));
    } else if (!words.empty() && !std::includes(said.begin(), said.end(), words.begin(), words.end())) {
      // As with targets, the clip may say more than the piece's word but must not leave it out. In
      // the swapped case audio1 says {two} for btn1 with {one}, which is reported here.
      fault(clip + ": says " + joined(said) + " where its piece " + piece + " shows " + joined(words));
    }
  }

  // Reads each card at three frames: 1 is the back, 2 the face and 3 the matched state. Faces are
  // compared with those of cards met earlier in the table, so a clash is told on the later card.
  void checkCards(const json& table) {
    // Maps a card's keyField to the key of its pair. In the cases par1_a and par1_b both give "a",
    // which makes those two cards a pair, while par2_a and par2_b give "b".
    const json keys = table.value("words", json::object());
    std::map<std::string, std::pair<std::string, std::set<std::string>>> byKey;  // key: first card, its face
    std::string firstCard, firstBack;
    for (const auto& row : table.value("cards", json::array())) {
      const std::string name = row.value("name", "");
      const Placed* card = find(name);
      if (!card) continue;
      // Face down, a card tells nothing: no word, the one back; no card reads a
      // caption of its own.
      readable(name, *card->symbol);
      if (!looks::wordsShown(*card->symbol, symbols_, vocab_, 1).empty()) fault(name + ": its back shows a word");
      const std::string back = looks::lookOf(*card->symbol, 1);
      // The first card found sets the back for the page. A word on the back was looked for
      // separately above, because the look does not tell pictures apart.
      if (firstCard.empty()) {
        firstCard = name, firstBack = back;
      } else if (back != firstBack) {
        fault(name + ": its back drawn in " + back + " beside " + firstCard + " in " + firstBack);
      }
      const std::set<std::string> face = looks::wordsShown(*card->symbol, symbols_, vocab_, 2);
      const std::set<std::string> matched = looks::wordsShown(*card->symbol, symbols_, vocab_, 3);
      if (face.empty()) {
        fault(name + ": its face shows no picture of a word");
        // A card without a face word is not entered in byKey. Otherwise its empty face would
        // become the one its pair is held to, and two such cards of different pairs would be told
        // as alike.
        continue;
      }
      // Here the two sets must be equal, not just overlap: a matched card may neither lose nor
      // gain a word. cardLosesItsPicture gives {two} at frame 2 and {} at frame 3, so "it shows
      // nothing for two".
      if (matched != face) fault(name + ": matched, it shows " + joined(matched) + " for " + joined(face));
      const std::string key = keys.value(row.value("keyField", ""), "");
      // emplace() keeps an entry that is already there, so the pair is held to its first card's
      // face. For a_01_mc with {one} and then a_02_mc with {two}, first is false on the second
      // card and the stored {one} differs.
      auto [it, first] = byKey.emplace(key, std::make_pair(name, face));
      if (!first && it->second.second != face)
        fault(name + ": its face shows " + joined(face) + " where its pair " + it->second.first + " shows " +
              joined(it->second.second));
      // With cardOne on all four cards, b_01_mc under key "b" finds {one} already stored under "a"
      // and is reported. Only whole faces are compared, so two faces that merely share a word
      // pass.
      for (const auto& [otherKey, other] : byKey)
        if (otherKey != key && other.second == face)
          fault(name + ": its face shows " + joined(face) + " as " + other.first + " of another pair does");
    }
  }

  const json& package_;
  const Symbols& symbols_;
  const Vocabulary& vocab_;
  std::map<std::string, Placed> placed_;
  std::vector<std::string> faults_;
  // Messages already listed in faults_. The set is there for the lookup; the vector keeps the
  // order.
  std::set<std::string> told_;
};

// Wraps the check as a plain function so that the content test and expectFirstFault can share it.
// The PieceCheck is a temporary, but the list is returned by value and holds no reference to the
// package.
std::vector<std::string> pieceFaults(const json& package, const Symbols& symbols, const Vocabulary& vocab) {
  return PieceCheck(package, symbols, vocab).faults();
}

TEST(PieceLooks, EveryPieceAndCardShowsItsWord) {
  // Counts the pages that were really checked. Without it the test would pass when the content
  // folder is empty or no page has either activity.
  int seen = 0;
  looks::eachPackage([&](const std::string& path, const json& package) {
    const std::string activity = package.value("tables", json::object()).value("activity", "");
    if (activity != "dragDrop" && activity != "cardPairs") return;
    ++seen;
    // Declared outside the loop so that it outlives the lookup made from it, for as long as
    // pieceFaults() runs.
    std::vector<json> keep;
    for (const auto& f : pieceFaults(package, looks::lookupFor(package, keep), looks::unitVocabulary()))
      ADD_FAILURE() << path << ": " << f;
  });
  EXPECT_GT(seen, 0) << "no drag or card page found under the content folder";
}

// ------------------------------------------------------------ the check's own cases

const char* const kSymbols = R"({
  "pieceOne": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "piece"}, {"picture": "one", "box": [1,1,7,7]}]},
                            {"from": 2, "to": 2, "ops": [{"rect": [0,0,9,9], "style": "placed"}, {"picture": "one", "box": [1,1,7,7]}]}]},
  "pieceTwo": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "piece"}, {"picture": "two", "box": [1,1,7,7]}]},
                            {"from": 2, "to": 2, "ops": [{"rect": [0,0,9,9], "style": "placed"}, {"picture": "two", "box": [1,1,7,7]}]}]},
  "pieceBare": {"draw": [{"rect": [0,0,9,9], "style": "piece"}, {"text": "${name}", "box": [0,0,9,9], "style": "piece", "debug": true}]},
  "pieceGreen": {"draw": [{"rect": [0,0,9,9], "style": "placed"}, {"picture": "two", "box": [1,1,7,7]}]},
  "pieceNamed": {"draw": [{"rect": [0,0,9,9], "style": "piece"}, {"picture": "two", "box": [1,1,7,7]},
                 {"text": "btn2", "box": [0,0,9,9], "style": "piece"}]},
  "card": {"draw": [{"rect": [0,0,9,9], "style": "card"}, {"picture": "two", "box": [1,1,7,7]}]},
  "targetOne": {"draw": [{"rect": [0,0,11,11], "style": "slot"}, {"picture": "one", "box": [1,1,7,7]}, {"text": "One", "box": [0,8,11,3], "style": "slot"}]},
  "targetTwo": {"draw": [{"rect": [0,0,11,11], "style": "slot"}, {"text": "Two", "box": [0,8,11,3], "style": "slot"}]},
  "targetBare": {"draw": [{"rect": [0,0,11,11], "style": "slot"}]},
  "saysOne": {"sounds": [{"frame": 2, "id": "one"}]},
  "saysTwo": {"sounds": [{"frame": 2, "id": "two"}]},
  "silent": {"draw": [{"rect": [0,0,9,9], "style": "speaker"}]},
  "cardOne": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "back"}]},
                           {"from": 2, "to": 3, "ops": [{"rect": [0,0,9,9], "style": "face"}, {"picture": "one", "box": [1,1,7,7]}]}]},
  "cardTwo": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "back"}]},
                           {"from": 2, "to": 3, "ops": [{"rect": [0,0,9,9], "style": "face"}, {"picture": "two", "box": [1,1,7,7]}]}]},
  "cardBlank": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "back"}]},
                             {"from": 2, "to": 3, "ops": [{"rect": [0,0,9,9], "style": "face"}]}]},
  "cardTelling": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "back"}, {"picture": "two", "box": [1,1,7,7]}]},
                               {"from": 2, "to": 3, "ops": [{"rect": [0,0,9,9], "style": "face"}, {"picture": "two", "box": [1,1,7,7]}]}]},
  "cardRedBack": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "redBack"}]},
                               {"from": 2, "to": 3, "ops": [{"rect": [0,0,9,9], "style": "face"}, {"picture": "two", "box": [1,1,7,7]}]}]},
  "cardLosesItsPicture": {"drawings": [{"from": 1, "to": 1, "ops": [{"rect": [0,0,9,9], "style": "back"}]},
                                       {"from": 2, "to": 2, "ops": [{"rect": [0,0,9,9], "style": "face"}, {"picture": "two", "box": [1,1,7,7]}]},
                                       {"from": 3, "to": 3, "ops": [{"rect": [0,0,9,9], "style": "face"}]}]}
})";

struct Case {
  // Becomes the test's name through the lambda at the end, so it must be unique in the list and
  // made of letters and digits.
  const char* name;
  const char* kind;       // "drag": pieces btn1 and btn2 with their targets; "cards": two pairs
  const char* symbols[4];  // drag: btn1, btn1Target, btn2, btn2Target; cards: a1, a2, b1, b2
  const char* beside;     // a further symbol placed where btn2 stands, or ""
  const char* fault;      // a part of the one fault expected first, or "" for none
  // A case that leaves this out gets the matching sounds, so only the cases about landing sounds
  // need to name them.
  const char* sounds[2] = {"saysOne", "saysTwo"};  // drag: the landing sounds of btn1 and btn2
};

// Builds a small package around the case's symbols: "main" with the placements, the activity's
// table and the two sounds. Everything but the case's own symbols fits together, so a fault comes
// from what the case changed. A kind other than "drag" builds cards.
json packageOf(const Case& c) {
  json symbols = json::parse(kSymbols);
  json placements = json::array();
  json tables;
  if (std::string(c.kind) == "drag") {
    const char* names[] = {"btn1", "btn1Target", "btn2", "btn2Target"};
    // No two of these places are equal. btn2 stands at 20, where the symbol of "beside" is put
    // too, so pictureBeside() can find it only for btn2.
    const int xs[] = {0, 100, 20, 120};
    for (int k = 0; k < 4; ++k) placements.push_back({{"symbol", c.symbols[k]}, {"name", names[k]}, {"x", xs[k]}, {"y", 0}});
    if (*c.beside) placements.push_back({{"symbol", c.beside}, {"name", "beside"}, {"x", 20}, {"y", 0}});
    placements.push_back({{"symbol", c.sounds[0]}, {"name", "audio1"}});
    placements.push_back({{"symbol", c.sounds[1]}, {"name", "audio2"}});
    json pieces = json::array({{{"piece", "btn1"}, {"sound", "audio1"}}, {{"piece", "btn2"}, {"sound", "audio2"}}});
    json stop = {{"pieces", pieces}};
    // json::array() is spelled out because the checks loop over "stops" as a list, even when it
    // has one stop.
    tables = {{"activity", "dragDrop"}, {"activityTable", {{"stops", json::array({stop})}}}};
  } else {
    const char* names[] = {"a_01_mc", "a_02_mc", "b_01_mc", "b_02_mc"};
    const char* fields[] = {"par1_a", "par1_b", "par2_a", "par2_b"};
    json cards = json::array();
    for (int k = 0; k < 4; ++k) {
      placements.push_back({{"symbol", c.symbols[k]}, {"name", names[k]}, {"x", 20 * k}, {"y", 0}});
      cards.push_back({{"name", names[k]}, {"keyField", fields[k]}});
    }
    tables = {{"activity", "cardPairs"},
              {"activityTable",
               {{"cards", cards}, {"words", {{"par1_a", "a"}, {"par1_b", "a"}, {"par2_a", "b"}, {"par2_b", "b"}}}}}};
  }
  // Added last, since the placements must be complete by now: they are copied in, and the check
  // finds them only under "main".
  symbols["main"] = {{"placements", placements}};
  // The capital letters and the different end marks make the cases also cover how the vocabulary
  // reads a spoken text: "Two!" must still come out as two.
  json sounds = {{"one", {{"ms", 900}, {"says", "One."}}}, {"two", {{"ms", 900}, {"says", "Two!"}}}};
  return {{"symbols", symbols}, {"tables", tables}, {"sounds", sounds}};
}

class PieceLooksCase : public ::testing::TestWithParam<Case> {};

TEST_P(PieceLooksCase, FindsWhatIsMissingOrTold) {
  const Case& c = GetParam();
  // Only the first fault is compared, so the order of the checks is part of what is tested. In
  // targetOfAnotherWord btn2Target is wrong as well, but the fault of btn1Target comes first.
  // Moving a check can therefore break a case without changing what is found.
  looks::expectFirstFault(packageOf(c), pieceFaults, c.fault);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PieceLooksCase,
    ::testing::Values(
        Case{"piecesWithTheirPictures", "drag", {"pieceOne", "targetOne", "pieceTwo", "targetTwo"}, "", ""},
        Case{"pieceWithoutPicture", "drag", {"pieceOne", "targetOne", "pieceBare", "targetTwo"}, "",
             "btn2: shows no picture of a word"},
        Case{"pictureOnThePageNotInThePiece", "drag", {"pieceOne", "targetOne", "pieceBare", "targetTwo"}, "card",
             "btn2: its picture stands on the page, not in the piece"},
        Case{"pieceInItsOwnColour", "drag", {"pieceOne", "targetOne", "pieceGreen", "targetTwo"}, "",
             "btn2: drawn in placed beside btn1 in piece"},
        Case{"pieceNamed", "drag", {"pieceOne", "targetOne", "pieceNamed", "targetTwo"}, "",
             "btn2: shows the text \"btn2\""},
        Case{"targetWithoutItsWord", "drag", {"pieceOne", "targetBare", "pieceTwo", "targetTwo"}, "",
             "btn1Target: shows no word"},
        Case{"targetOfAnotherWord", "drag", {"pieceOne", "targetTwo", "pieceTwo", "targetOne"}, "",
             "btn1Target: shows two where its piece btn1 shows one"},
        Case{"landingSoundSilent", "drag", {"pieceOne", "targetOne", "pieceTwo", "targetTwo"}, "",
             "audio2: says no word, where its piece btn2 shows two", {"saysOne", "silent"}},
        Case{"landingSoundOfAnotherPiece", "drag", {"pieceOne", "targetOne", "pieceTwo", "targetTwo"}, "",
             "audio1: says two where its piece btn1 shows one", {"saysTwo", "saysOne"}},
        Case{"pieceNotPlaced", "drag", {"pieceOne", "targetOne", "noSuchSymbol", "targetTwo"}, "",
             "btn2: is not placed"},
        Case{"cardsWithTheirPictures", "cards", {"cardOne", "cardOne", "cardTwo", "cardTwo"}, "", ""},
        Case{"cardFaceWithoutPicture", "cards", {"cardOne", "cardOne", "cardTwo", "cardBlank"}, "",
             "b_02_mc: its face shows no picture of a word"},
        Case{"cardBackTellsItsWord", "cards", {"cardOne", "cardOne", "cardTelling", "cardTwo"}, "",
             "b_01_mc: its back shows a word"},
        Case{"cardBackOfItsOwn", "cards", {"cardOne", "cardOne", "cardRedBack", "cardTwo"}, "",
             "b_01_mc: its back drawn in redBack beside a_01_mc in back"},
        Case{"pairOfTwoWords", "cards", {"cardOne", "cardTwo", "cardTwo", "cardTwo"}, "",
             "a_02_mc: its face shows two where its pair a_01_mc shows one"},
        Case{"twoPairsOneWord", "cards", {"cardOne", "cardOne", "cardOne", "cardOne"}, "",
             "b_01_mc: its face shows one as a_01_mc of another pair does"},
        Case{"matchedCardLosesItsPicture", "cards", {"cardOne", "cardOne", "cardLosesItsPicture", "cardTwo"}, "",
             "b_01_mc: matched, it shows nothing for two"}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
