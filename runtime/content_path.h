#pragma once
#include <string>

namespace rt {

inline constexpr const char* kPackageExtension = ".json";

// A movie path is letters, digits, '_' and '-' in segments joined by '/', with
// the package extension optional at its end; nothing else reaches the file system.
bool isValidMoviePath(const std::string& path);
// The path without its extension, or "" when its form is refused.
std::string normaliseMoviePath(const std::string& path);

// A shared definitions file's name: the movie path form, without extension.
bool isValidSharedName(const std::string& name);
// A file inside the content folder (a sound): segments may hold dots, never "..".
bool isValidContentFile(const std::string& path);

// The installed content folder; set once at start-up by the application.
const std::string& defaultContentDir();
void setDefaultContentDir(std::string dir);
// The folder the spoken audio is made into ("" for none); set once at start-up.
const std::string& defaultAudioDir();
void setDefaultAudioDir(std::string dir);

// The whole file; false when it cannot be read.
bool readTextFile(const std::string& file, std::string& text);

}  // namespace rt
