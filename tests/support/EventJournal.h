#pragma once
// What the handlers of a test saw, in order. Handler routines are plain
// function pointers with no room for a context, so the journal they write to
// is one global per test program, `event_journal`; UnitWindowTest empties it
// before each test.
//
//   TestUnit(kButton, unit_types::kButton, "按钮1", {10, 10, 80, 24}, {},
//            Bind({events::kOwnFirst}))
//   ...
//   EXPECT_EQ(event_journal.Count(kButton, events::kOwnFirst), 1);

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "runtime/core/UnitModel.h"
#include "runtime/core/WindowTemplate.h"

namespace tsx::testing {

class EventJournal {
 public:
  void Record(const EventArgs& e) { entries_.push_back(e); }
  // Forgets the entries seen so far; the answers stay.
  void Clear() { entries_.clear(); }

  const std::vector<EventArgs>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // The (unit, event) of every entry, in order.
  std::vector<std::pair<UnitId, int>> UnitEvents() const {
    std::vector<std::pair<UnitId, int>> pairs;
    for (const EventArgs& e : entries_) pairs.emplace_back(e.unit, e.event);
    return pairs;
  }
  // The event numbers `unit` raised, in order.
  std::vector<int> EventsOf(UnitId unit) const {
    std::vector<int> numbers;
    for (const EventArgs& e : entries_) {
      if (e.unit == unit) numbers.push_back(e.event);
    }
    return numbers;
  }
  int Count(UnitId unit, int event) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const EventArgs& e) { return e.unit == unit && e.event == event; }));
  }
  bool Saw(UnitId unit, int event) const { return Count(unit, event) > 0; }
  // Events of `event`'s number raised by any unit of `window`.
  int CountInWindow(WindowId window, int event) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const EventArgs& e) { return e.window == window && e.event == event; }));
  }

  // What RecordEvent answers to every event of this number from now on;
  // without an answer it returns nothing, which blocks no message.
  void AnswerWith(int event, HandlerResult answer) { answers_[event] = answer; }
  HandlerResult AnswerFor(int event) const {
    const auto found = answers_.find(event);
    return found == answers_.end() ? std::nullopt : found->second;
  }

 private:
  std::vector<EventArgs> entries_;
  std::map<int, HandlerResult> answers_;
};

inline EventJournal event_journal;

// The handler routine that writes to `event_journal`.
inline HandlerResult RecordEvent(const EventArgs& e) {
  event_journal.Record(e);
  return event_journal.AnswerFor(e.event);
}

// Bindings of each of `events` to `handler`.
inline std::vector<EventBinding> Bind(std::initializer_list<int> events,
                                      Handler handler = &RecordEvent) {
  std::vector<EventBinding> bindings;
  for (int event : events) bindings.push_back({event, handler});
  return bindings;
}

}  // namespace tsx::testing
