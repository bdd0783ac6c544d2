/*
 * Manages a movie from its root clip to its unloading, and tracks whose code is running.
 * MovieCodeScope pushes a movie on a shared stack and pops it on leaving; runningMovie() searches
 * that stack from the innermost entry. Unloading ends the movie's watches before its hooks run,
 * then takes down the clip tree and the engine.
 */
#include "runtime/movie.h"

#include "runtime/stage.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {
std::vector<Movie*>& codeStack() {
  static std::vector<Movie*> stack;
  return stack;
}
}  // namespace

Movie* runningMovie() {
  auto& st = codeStack();
  for (auto it = st.rbegin(); it != st.rend(); ++it)
    if (*it && !(*it)->unloaded()) return *it;
  return nullptr;
}

Watch runningMovieWatch() {
  Movie* m = runningMovie();
  return m ? m->watch() : Watch{};
}

MovieCodeScope::MovieCodeScope(Movie* movie) {
  if (!movie) return;
  codeStack().push_back(movie);
  pushed_ = true;
}

MovieCodeScope::~MovieCodeScope() {
  if (pushed_) codeStack().pop_back();
}

Movie::Movie(std::string path) : path_(std::move(path)) {}

// Entries are set to null instead of erased, so that each open scope still pops its own slot.
Movie::~Movie() {
  // A scope still open on this movie (its memory freed inside its own code)
  // must not name it any more.
  for (auto& m : codeStack())
    if (m == this) m = nullptr;
  if (root_ && !root_->destroyed()) root_->destroy();
}

void Movie::setRoot(ClipPtr root) {
  root_ = std::move(root);
  if (root_) root_->setMovie(this);
}

DisplayObjectPtr Movie::create(const std::string& symbolName) {
  auto it = library.find(symbolName);
  if (it == library.end()) return nullptr;
  return instantiate(it->second, this);
}

void Movie::unload() {
  if (unloaded_) return;
  // Set first, so a hook that calls unload() again returns at once.
  unloaded_ = true;
  life_.end();
  Stage* stage = root_ ? root_->stage() : nullptr;
  // Moved out so that a hook calling onUnload() can't alter the list being walked.
  auto hooks = std::move(unloadHooks_);
  unloadHooks_.clear();
  for (auto& h : hooks) h();
  if (stage) stage->notifyMovieUnloaded(*this);
  if (root_) {
    root_->destroy();
    if (Container* p = root_->parent()) p->removeChild(root_.get());
  }
  if (engine_) bury(std::move(engine_));
}

std::string movieField(const DisplayObject& clip, const std::string& name) {
  Movie* m = clip.movie();
  return m ? m->fields().text(name) : std::string();
}

bool setMovieField(const DisplayObject& clip, const std::string& name, std::string value) {
  Movie* m = clip.movie();
  if (!m) return false;
  m->fields().setText(name, std::move(value));
  return true;
}

MovieContainer::~MovieContainer() {
  if (movie_) movie_->unload();
}

void MovieContainer::load(MoviePtr movie) {
  unload();
  if (!movie || !movie->root()) return;
  movie_ = std::move(movie);
  auto root = movie_->rootPtr();
  root->setMovie(movie_.get());
  addChild(root);
  // Runs last, so the scripts find the movie in place; the local pointer keeps the clip alive if
  // one unloads it.
  runPendingScripts(*root);
}

void MovieContainer::unload() {
  if (!movie_) return;
  MoviePtr m = std::move(movie_);
  movie_.reset();
  m->unload();
  bury(std::move(m));
}

}  // namespace rt
