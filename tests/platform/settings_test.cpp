/*
 * Checks which addresses are accepted as an endpoint and where the course directory's address
 * comes from. The endpoints are tried row by row from one table; the directory address is the
 * built-in default unless an environment variable gives another.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Settings, AllowedEndpoints) {
  struct C {
    const char* url;
    bool allowed;
  };
  for (const C& c : {C{"https://platform.example/ws/soap.php?wsdl", true},
                     C{"HTTPS://Platform.Example:8443/x", true},
                     C{"https://[2001:db8::1]/x", true},
                     C{"http://127.0.0.1:8642/directory", true},
                     C{"http://127.1.2.3/x", true},
                     C{"http://localhost:80/x", true},
                     C{"http://LOCALHOST/x", true},
                     C{"http://[::1]:9000/x", true},
                     C{"http://platform.example/x", false},
                     C{"http://128.0.0.1/x", false},
                     C{"http://127.0.0.1.evil.example/x", false},
                     C{"http://localhost.evil.example/x", false},
                     C{"http://127.0.0.1@evil.example/x", false},
                     C{"https://user:pw@platform.example/x", false},
                     C{"http://127.0.0.256/x", false},
                     C{"http://127.0.0.1:80x/x", false},
                     C{"http://[::2]/x", false},
                     C{"https:///x", false},
                     C{"https://", false},
                     C{"ftp://127.0.0.1/x", false},
                     C{"file:///etc/passwd", false},
                     C{"platform.example/x", false},
                     C{"0", false},
                     C{"", false},
                     C{"https://platform.example/a b", false},
                     C{"https://platform.example/\r\nX: y", false}}) {
    EXPECT_EQ(platform::isAllowedEndpoint(c.url), c.allowed) << c.url;
  }
}

// The variable belongs to the whole process, so it is cleared first for a known start and again at
// the end for later tests.
TEST(Settings, DirectoryAddressFromBuildThenEnvironment) {
  ::unsetenv("COURSE_DIRECTORY_URL");
  EXPECT_EQ(platform::directoryUrl(), platform::defaultDirectoryUrl());
  EXPECT_FALSE(platform::defaultDirectoryUrl().empty());
  ::setenv("COURSE_DIRECTORY_URL", "https://directory.example/ws", 1);
  EXPECT_EQ(platform::directoryUrl(), "https://directory.example/ws");
  ::setenv("COURSE_DIRECTORY_URL", "", 1);
  EXPECT_EQ(platform::directoryUrl(), platform::defaultDirectoryUrl());
  ::unsetenv("COURSE_DIRECTORY_URL");
}

}  // namespace
