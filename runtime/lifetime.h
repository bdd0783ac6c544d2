#pragma once
#include <memory>

namespace rt {

// A token that lives as long as its owner (a movie, a request, a screen visit).
// Work queued on behalf of an owner carries a Watch and is dropped once the
// owner has ended, so no callback ever reaches something that is gone.
class Watch {
 public:
  Watch() = default;
  bool owned() const { return owned_; }
  // An unowned watch is always alive; an owned one while its Lifetime lasts.
  bool alive() const { return !owned_ || !token_.expired(); }

 private:
  friend class Lifetime;
  explicit Watch(std::weak_ptr<int> t) : token_(std::move(t)), owned_(true) {}
  std::weak_ptr<int> token_;
  bool owned_ = false;
};

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<int>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() = default;

  Watch watch() const { return Watch(token_); }
  void end() { token_.reset(); }
  bool ended() const { return !token_; }
  // A fresh token: earlier watches are dead, new ones live.
  void renew() { token_ = std::make_shared<int>(0); }

 private:
  std::shared_ptr<int> token_;
};

}  // namespace rt
