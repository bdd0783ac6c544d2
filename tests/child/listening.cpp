/*
 * Turns heard lines and drawn pictures into one object to touch. seenOf pairs the shown objects
 * with the words of their pictures, choose matches a line against those pairs, and a Question
 * keeps an index into the heard list that separates the present question's lines from older ones.
 * An Answerer joins the two: it asks, clicks and then moves that index past the answered lines.
 * For this to work follow has to run on every look, before ask.
 */
#include "tests/child/listening.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/vocabulary.h"
#include "tests/child/ears.h"

namespace child {

namespace {

// Collects words depth first without repeats; an object that is destroyed or invisible hides its
// whole subtree.
void picturesDrawn(const rt::DisplayObject& o, std::vector<std::string>& out) {
  if (o.destroyed() || !o.visible) return;
  std::vector<const rt::Graphics*> drawn;
  o.collectDrawing(drawn);
  for (const rt::Graphics* g : drawn)
    for (const rt::DrawOp& op : g->ops())
      if (op.kind == rt::DrawOp::Picture && !op.word.empty() &&
          std::find(out.begin(), out.end(), op.word) == out.end())
        out.push_back(op.word);
  if (const rt::Container* c = const_cast<rt::DisplayObject&>(o).asContainer())
    for (const auto& child : c->children())
      if (child) picturesDrawn(*child, out);
}

// The smallest picture drawn by a shown object (the option excepted) whose
// box holds the stage point.
void pictureUnder(rt::DisplayObject& o, const rt::DisplayObject& skip, double x, double y, double& area,
                  std::vector<std::string>& out) {
  if (&o == &skip || o.destroyed() || !o.visible) return;
  std::vector<const rt::Graphics*> drawn;
  o.collectDrawing(drawn);
  for (const rt::Graphics* g : drawn)
    for (const rt::DrawOp& op : g->ops()) {
      if (op.kind != rt::DrawOp::Picture || op.word.empty()) continue;
      const rt::Point a = o.localToGlobal({op.x, op.y}), b = o.localToGlobal({op.x + op.w, op.y + op.h});
      // A mirrored object maps its right corner to the left of its left one, so the box is taken
      // from the smaller coordinates and absolute differences.
      const rt::Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
      if (box.contains(x, y) && box.w * box.h < area) {
        area = box.w * box.h;
        out = {op.word};
      }
    }
  if (rt::Container* c = o.asContainer())
    for (const auto& child : c->children())
      if (child) pictureUnder(*child, skip, x, y, area, out);
}

// Reduces text to lower-case words parted by single spaces, keeping apostrophes: "It's a dog!"
// becomes "it's a dog".
std::string plain(const std::string& text) {
  std::string out;
  for (unsigned char ch : text) {
    if (std::isalnum(ch) || ch == '\'') {
      out += static_cast<char>(std::tolower(ch));
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// How a line names a word: its English, plain, without a lead ("It is a dog."
// is named "dog"), as the generator writes the questions.
std::string nameOf(const std::string& english) {
  std::string name = plain(english);
  for (const char* lead : {"it is a ", "it is an ", "these are ", "a "})
    if (name.rfind(lead, 0) == 0 && name.size() > std::string(lead).size()) return name.substr(std::string(lead).size());
  return name;
}

}  // namespace

// The object's own pictures come first. If it draws none, as with a plain touch area, the smallest
// picture beneath its centre stands for it.
std::vector<std::string> wordsShownBy(rt::Clip& root, rt::DisplayObject& o) {
  std::vector<std::string> out;
  picturesDrawn(o, out);
  if (!out.empty()) return out;
  rt::Rect b = o.getBounds(nullptr);
  double area = 1e18;
  pictureUnder(root, o, b.x + b.w / 2, b.y + b.h / 2, area, out);
  return out;
}

std::vector<std::string> wordsDrawnBy(const rt::DisplayObject& o) {
  std::vector<std::string> out;
  picturesDrawn(o, out);
  return out;
}

std::vector<Seen> seenOf(rt::Clip& root, const std::vector<rt::DisplayObject*>& objects) {
  std::vector<Seen> out;
  for (rt::DisplayObject* o : objects)
    if (o && shown(*o)) out.push_back({o, wordsShownBy(root, *o)});
  return out;
}

std::string describe(const std::vector<Seen>& seen) {
  std::string out;
  for (const Seen& s : seen) {
    std::string words;
    for (const auto& w : s.words) words += (words.empty() ? "" : "+") + w;
    out += (out.empty() ? "" : ", ") + (words.empty() ? "(no picture)" : words);
  }
  return out.empty() ? "nothing" : out;
}

// The added spaces make this a whole-word test: "cat" is found in "the cat sat" but not in "catch
// it".
bool says(const std::string& line, const std::string& english) {
  const std::string word = nameOf(english);
  return !word.empty() && (" " + plain(line) + " ").find(" " + word + " ") != std::string::npos;
}

Choice choose(const std::string& line, const std::vector<Seen>& options, const rt::Vocabulary& words) {
  struct Named {
    const Seen* option;
    std::string word, english;
  };
  std::vector<Named> named;
  for (const Seen& o : options)
    for (const std::string& id : o.words)
      if (const rt::Word* w = words.find(id); w && says(line, w->english)) named.push_back({&o, id, nameOf(w->english)});
  // Drop a name contained in a longer one that also matched: if the options show both, "a hot dog"
  // names "hot dog" and "dog", and just "hot dog" stays.
  std::vector<Named> apart;
  for (const Named& n : named)
    if (std::none_of(named.begin(), named.end(), [&](const Named& m) {
          return m.english.size() > n.english.size() && (" " + m.english + " ").find(" " + n.english + " ") != std::string::npos;
        }))
      apart.push_back(n);
  Choice c;
  if (apart.empty()) {
    c.why = "it names no word shown";
    return c;
  }
  // Several names are fine as long as they belong to the same option.
  for (const Named& n : apart)
    if (n.option != apart.front().option) {
      c.why = "it names " + apart.front().word + " and " + n.word + ", two options";
      return c;
    }
  c.option = apart.front().option->object;
  c.word = apart.front().word;
  return c;
}

void Question::follow(const Look& look, const ScriptedChild& child) {
  if (!child.ears() || look.playing) return;
  if (look.frame != standing_) {
    standing_ = look.frame;
    // On a new frame the question opens at the count from the last still look, so lines that began
    // while the page was moving here belong to it. If 5 lines were heard by the old stop and 2 on
    // the way, from_ becomes 5. max keeps the index from moving back.
    from_ = std::max(from_, lastStill_);
  }
  lastStill_ = child.ears()->heard().size();
}

void Question::answered(const ScriptedChild& child) {
  if (child.ears()) from_ = child.ears()->heard().size();
}

std::vector<std::string> Question::lines(const Look& look, const ScriptedChild& child) const {
  std::vector<std::string> out;
  if (!child.ears()) return out;
  const auto& heard = child.ears()->heard();
  for (std::size_t i = from_; i < heard.size(); ++i)
    if (heard[i].movie == look.movie.path() && !heard[i].says.empty()) out.push_back(heard[i].says);
  return out;
}

// Goes from the newest line back past lines that name nothing shown, such as praise, and stops at
// the first that names an option, or two.
Choice Question::ask(const Look& look, const ScriptedChild& child, const std::vector<Seen>& options) const {
  const std::vector<std::string> heard = lines(look, child);
  Choice last;
  last.why = "it heard nothing";
  for (auto line = heard.rbegin(); line != heard.rend(); ++line) {
    Choice c = choose(*line, options, *child.words());
    // The reason is compared as text, so it has to stay the same as the one choose() sets.
    if (c.option || c.why != "it names no word shown") return c;
    last = c;
  }
  return last;
}

std::string heardAndSeen(const std::vector<std::string>& heard, const std::vector<Seen>& options) {
  std::string h;
  for (const auto& l : heard) h += (h.empty() ? "\"" : " / \"") + l + "\"";
  return "heard " + (h.empty() ? std::string("nothing") : h) + "; saw " + describe(options);
}

bool Answerer::answer(const Look& look, ScriptedChild& child, const std::vector<rt::DisplayObject*>& candidates) {
  const std::vector<Seen> options = seenOf(look.root, candidates);
  if (options.empty()) return false;
  const Choice c = question.ask(look, child, options);
  const std::string at = "frame " + std::to_string(look.frame) + ": ";
  // Looks without a choice add up until grace is reached; waited_ goes back to zero after a click
  // that was taken, not when a line is heard.
  if (!c.option) {
    if (++waited_ >= grace) child.lost(at + c.why + "; " + heardAndSeen(question.lines(look, child), options));
    return false;
  }
  // Frame and object together identify a touch, so the same object may be chosen again at another
  // frame.
  const std::pair<int, rt::DisplayObject*> touch{look.frame, c.option};
  if (std::find(touched_.begin(), touched_.end(), touch) != touched_.end()) {
    child.lost(at + "the page asked again after it touched " + c.word + "; " +
               heardAndSeen(question.lines(look, child), options));
    return false;
  }
  if (!look.driver.click(c.option)) return false;
  touched_.push_back(touch);
  waited_ = 0;
  question.answered(child);
  return true;
}

Options deep(std::vector<std::string> behaviours) {
  // The names are moved into the returned function, which can then be kept after this call ends.
  return [bs = std::move(behaviours)](const Look& look) {
    std::vector<rt::DisplayObject*> out;
    for (const auto& b : bs)
      for (rt::DisplayObject* o : allWithBehaviour(look.root, b)) out.push_back(o);
    return out;
  };
}

Options onMain(std::vector<std::string> behaviours) {
  return [bs = std::move(behaviours)](const Look& look) {
    std::vector<rt::DisplayObject*> out;
    for (const auto& b : bs)
      for (rt::DisplayObject* o : withBehaviour(look.root, b)) out.push_back(o);
    return out;
  };
}

const nlohmann::json& listOf(const nlohmann::json& tables, const char* key) {
  // Static, because a reference to it is returned; a missing key thus reads as an empty list.
  static const nlohmann::json none = nlohmann::json::array();
  const nlohmann::json& t = activityTable(tables);
  auto it = t.find(key);
  return it == t.end() ? none : *it;
}

}  // namespace child
