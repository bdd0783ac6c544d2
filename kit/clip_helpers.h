#pragma once
// What the subsystems do to their clips again and again: let a clip rest on
// frames, add a step to a resting frame, wire a click of a named child, start
// a clip from its start frame. Every callback made here is guarded on its
// clip (kit/guard.h).
#include <functional>
#include <string>
#include <vector>

#include "runtime/clip.h"

namespace rt {
class TextField;
}  // namespace rt

namespace kit {

// The clip stops on each of the frames (frames past its last are skipped).
void restOn(rt::Clip& clip, const std::vector<int>& frames);
void restOnEveryFrame(rt::Clip& clip);
// The clip stops on the frame, then the step runs with it.
void onRestFrame(rt::Clip& clip, int frame, std::function<void(rt::Clip&)> step);
// The clip stops on the frame and takes clicks there with fn: wired now and
// again each time the frame is shown, under one id, so it stays one handler
// (and stays on the clip's later frames).
void clickOnRestFrame(rt::Clip& clip, int frame, const std::string& id, std::function<void(rt::Clip&)> fn);

// A named child of the clip as a clip, on the frame shown now; nullptr if none.
rt::Clip* childClip(rt::Clip& clip, const std::string& name);
// A clip by instance name or dotted path ("casp.cara.boca") below `from`, on
// the frames shown now; nullptr when there is none or it is no clip.
rt::Clip* clipAt(const rt::Container& from, const std::string& path);
// The same, and a missing clip writes a debug line naming the asker and the path.
rt::Clip* clipOrSay(const rt::Container& from, const std::string& path, const std::string& asker);
// The clip at the path plays from the frame; a missing one writes a debug line naming the path.
void playAt(const rt::Container& from, const std::string& path, int frame);
// A text field by instance name or dotted path below `from`; nullptr when
// there is none or it is no text field.
rt::TextField* textAt(const rt::Container& from, const std::string& path);
// Wires a click of the clip's named child (on the frame shown now) to fn with
// the clip. The same id wired again wires nothing more. A missing child writes
// a debug line naming it.
void onChildClick(rt::Clip& clip, const std::string& child, const std::string& id, std::function<void(rt::Clip&)> fn);

// The clip's page (its movie's main timeline): an operation of it run by
// name, and one of its clips by instance name or path on the frame it shows
// now. A missing operation or clip writes a debug line naming the clip that asked.
void callPage(rt::Clip& self, const std::string& op, const std::string& arg = {});
rt::Clip* pageClip(rt::Clip& self, const std::string& name);

// The frame a start plays from: the label "in" when the clip has it, else 2.
int startFrame(const rt::Clip& clip);
// Sends the clip to its start frame and plays it; a playing clip starts over.
void startClip(rt::Clip& clip);

}  // namespace kit
