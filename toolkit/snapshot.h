// A whole-screen snapshot that is given back when it goes out of scope, so leaving an
// animation with Esc at any step never strands one on the heap.
#pragma once

#include "toolkit/screen.h"

namespace toolkit {

class Snapshot {
 public:
  Snapshot() = default;
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  ~Snapshot() { Restore(); }
  void Save() { SaveScreen(shot_); }
  void Restore() {
    if (shot_) RestoreScreen(shot_);
    shot_ = nullptr;
  }
  bool Taken() const { return shot_ != nullptr; }

 private:
  ScreenSnapshot* shot_ = nullptr;
};

}  // namespace toolkit
