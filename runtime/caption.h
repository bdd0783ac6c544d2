#pragma once
#include <string>

namespace rt {

class DisplayObject;

// Replaces ${name}, ${frame} and ${label} in a drawn caption with the
// instance's name, its current frame and the label it rests on.
std::string fillCaption(const std::string& caption, const DisplayObject& object);

}  // namespace rt
