/*
 * Builds the course's services, publishes them through one context, and owns the shell's movie
 * from start to teardown.
 */
#include "app/course.h"

#include "app/register_all.h"
#include "runtime/stage.h"

namespace app {

// Members are built in the header's order, not this list's: sound_ must stay declared before
// mixer_, and registry_ before loader_. An empty directory in the backends selects the default
// one.
Course::Course(rt::Stage& stage, const Backends& b)
    : stage_(stage),
      sound_(stage, *b.audio),
      timers_(stage),
      tweens_(stage),
      storage_(b.dataDir.empty() ? rt::Storage::defaultDirectory("course") : b.dataDir),
      mixer_(sound_),
      loader_(stage.events(), registry_, b.contentDir.empty() ? rt::defaultContentDir() : b.contentDir) {
  context_.http = b.http;
  context_.clock = &stage.clock();
  context_.calendar = b.calendar;
  context_.mixer = &mixer_;
  context_.stage = &stage;
  context_.sound = &sound_;
  context_.timers = &timers_;
  context_.tweens = &tweens_;
  context_.storage = &storage_;
  context_.random = &random_;
  context_.browser = b.browser;
  context_.app = &application_;

  // These services hold pointers into this object and a lambda over this, so the course must stay
  // at one address.
  shellServices_.context = &context_;
  shellServices_.browser = b.browser;
  shellServices_.exit = [this] { application_.requestExit(); };
  shellServices_.movies = &loader_;

  // Every subsystem binds its packages through this one registry and context;
  // the context's host becomes the shell once its package is loaded.
  registerAll(registry_, activities_, shellServices_, context_);
}

Course::~Course() {
  // Done in the body, while the services are still alive; members are destroyed only after it
  // ends.
  if (shellMovie_) shellMovie_->unload();
  shellMovie_.reset();
  rt::flushGraveyard();
}

bool Course::start(std::string* error) {
  shellMovie_ = shell::startShell(loader_, stage_, error);
  return shellMovie_ != nullptr;
}

shell::Shell* Course::shell() const { return shell::Shell::of(shellMovie_.get()); }

}  // namespace app
