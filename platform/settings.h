#pragma once
#include <string>
#include <string_view>

namespace platform {

// The platform directory's address: the build's default, replaced at run time
// by the environment variable COURSE_DIRECTORY_URL when that is set and not empty.
std::string directoryUrl();
// The build's default directory address.
std::string defaultDirectoryUrl();

// Whether requests may go to this address: an absolute https address, or plain
// http to a loopback host (127.0.0.0/8, localhost, [::1]). Addresses with user
// information ("user@host"), blanks or control characters are never allowed.
bool isAllowedEndpoint(std::string_view url);

}  // namespace platform
