#pragma once
// An activity: the part of a lesson page's engine that plays what the page
// offers besides its narrated scene (pick a picture, match pairs, drag, a
// game). The page player hosts at most one, named in the page's tables beside
// the page row, with the kind's own table under "activityTable":
//
//   "tables": { "page": {...}, "cues": [...],
//               "activity": "pickOne", "activityTable": { ...the kind's table... } }
//
// A plain narrated page names none. The page frame keeps its own frames,
// buttons, report and hand-over; the activity brings the main timeline to the
// report frame when the child is done and never calls the page frame's
// operations itself.
//
// Each kind lives in its own folder (activities/<kind>/ or games/<kind>/)
// with its engine, its table reader and a register.h/.cpp that adds its
// factory to an ActivityRegistry; app/ registers every kind in one place.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/table_object.h"
#include "runtime/table_reader.h"

namespace rt {
class Clip;
class FieldStore;
class Movie;
struct Symbol;
}  // namespace rt

namespace platform {
struct Context;
}  // namespace platform

namespace player {

class PagePlayer;
struct ActivitySite;

// How the page is being left.
enum class Leaving {
  Back,        // the back button (the page still plays into its exit frame)
  PageButton,  // a page button asked the shell for a page
  HandOver,    // the next-page frame handed over to the next page
  Exit,        // the exit frame reached by playing on
  Unloaded,    // the host took the page down without the page leaving
};

class Activity {
 public:
  using Operation = std::function<void(const std::string& arg)>;

  virtual ~Activity() = default;

  // The page's setup frame, after the page frame's own steps and the row's extras.
  virtual void setup() {}
  // Every frame the main timeline enters, by playing or by a jump, after that
  // frame's own script and the cue sheet.
  virtual void frame(int /*frame*/) {}
  // Pause has set the frame rate to 0 and stopped every clip of the page;
  // what the activity runs apart from timelines (timers, a drag) holds now.
  virtual void paused() {}
  // Play has set going again the clips pause stopped, and the main timeline.
  virtual void played() {}
  // The page is being left; called once, before the page hands itself to the
  // shell. Nothing of the activity runs after it.
  virtual void leaving(Leaving /*how*/) {}

  // Operations by name, callable from the page's clips through the main
  // timeline's callMethod(name, arg). Defined while the activity is made.
  const std::map<std::string, Operation>& operations() const { return operations_; }

 protected:
  void defineOperation(const std::string& name, Operation fn) { operations_[name] = std::move(fn); }

 private:
  std::map<std::string, Operation> operations_;
};

// What a kind's factory is given when a page naming it is loaded.
struct ActivitySite {
  // Where the kind's table stands in the package, for the fields its faults name.
  static constexpr const char* kTableField = "tables.activityTable";

  PagePlayer& page;                   // the hosting page frame: its row, the page clip, the fields
  rt::Movie& movie;
  const platform::Context& context;  // the application's services
  const nlohmann::json& table;        // the kind's own table ("activityTable"; {} when absent)
  rt::TableReader reader;             // reads the table; its faults name the package file

  rt::Clip& root() const;
  rt::FieldStore& fields() const;
  // Whether the page's main timeline places an instance of that name (on any of its frames).
  bool places(const std::string& name) const;
  // The definitions of a clip kind the main timeline places, each once: a kind
  // checks against its table the names and numbers its clips share with it.
  std::vector<const rt::Symbol*> placedOfKind(const std::string& behaviour) const;
  // Refuses the page where one of those clips and the table disagree, naming
  // both: "<file>: symbols.<id>.params.<param>: <reason> (tables.activityTable.<field>)".
  [[noreturn]] void refuseClip(const rt::Symbol& definition, const std::string& param, const std::string& inTable,
                               const std::string& reason) const;
  // The field name of a member of the kind's table: "tables.activityTable.questions[1]".
  static std::string field(const std::string& inTable);
  // Refuses the page's load: "<file>: tables.activityTable.<field>: <reason>".
  [[noreturn]] void refuse(const std::string& inTable, const std::string& reason) const;

  // The kind's table, its keys among `allowed`: what every kind's readTable reads first.
  rt::TableObject tableObject(std::initializer_list<const char*> allowed) const;
  // The frame of a label of the main timeline; without one the page is refused
  // naming `field` (a whole field name, as rt::TableObject::fieldOf gives it).
  int labelFrame(const std::string& label, const std::string& field) const;
  // Refuses the page, naming `field`, unless the main timeline places an instance of that name.
  void requirePlaced(const std::string& name, const std::string& field) const;
  // Refuses the page where a clip of kind `behaviour` numbers itself in `param`
  // past the `count` the table's `inTable` gives: "<what> 7 of a page of 5".
  void checkCounted(const std::string& behaviour, const std::string& param, const std::string& inTable,
                    const std::string& what, int count) const;
};

// What a kind's engine holds of the page it plays on: the page frame, the
// page's main timeline and its fields, the application's services. Taken from
// the site once, so no engine spells out its own copy of them.
class Engine : public Activity {
 protected:
  explicit Engine(const ActivitySite& site);

  PagePlayer& page_;
  rt::Clip& main_;
  rt::FieldStore& fields_;
  const platform::Context& ctx_;
};

// An engine with its kind's table, read before the engine is made; `Base` is
// Engine, or a family's own engine (the star rounds') built on it. An engine
// with nothing of its own to set up inherits the constructor, which is why it
// is public.
template <class Table, class Base = Engine>
class TableEngine : public Base {
 public:
  TableEngine(const ActivitySite& site, Table table) : Base(site), table_(std::move(table)) {}

  const Table& table() const { return table_; }

 protected:
  Table table_;
};

// Makes the kind's engine from its table; refuses a bad table through
// ActivitySite::refuse (or any exception, which also refuses the load).
using ActivityFactory = std::function<std::unique_ptr<Activity>(const ActivitySite& site)>;

// The activity and game kinds by name.
class ActivityRegistry {
 public:
  void add(const std::string& kind, ActivityFactory factory) { factories_[kind] = std::move(factory); }
  // A kind whose engine is made from the site and what `read` (its readTable)
  // makes of it; a table that `read` refuses makes no engine.
  template <class Engine, class Read>
  void addEngine(const std::string& kind, Read read) {
    add(kind, [read](const ActivitySite& site) -> std::unique_ptr<Activity> {
      return std::make_unique<Engine>(site, read(site));
    });
  }
  const ActivityFactory* find(const std::string& kind) const {
    auto it = factories_.find(kind);
    return it == factories_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, ActivityFactory> factories_;
};

}  // namespace player
