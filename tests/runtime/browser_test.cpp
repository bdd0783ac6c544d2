/*
 * Checks the way from a requested address to the desktop's opener, and the application's exit
 * request. An address goes through openUrl, which refuses it or normalises it, merges in the
 * variables and hands the result to an opener. A recording opener shows what would be opened, and
 * an XdgOpener with a substituted spawn function shows the exact argument list, so no browser
 * starts.
 */
#include "runtime/browser.h"

#include <gtest/gtest.h>

#include "runtime/application.h"
#include "runtime/xdg_opener.h"

namespace {

// A fresh opener for each address shows that a refusal happens before the opener is called, even
// with variables to add.
TEST(Browser, RefusesEverythingButAbsoluteWebAddresses) {
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:alert(1)",
                          "data:text/html,<script>x</script>", "/voice/page", "voice.html", "//host/path",
                          "ftp://host/file", "http:/host", "http://", "https://:80/x", "mailto:a@b.c", "", "   ",
                          "-a https://host/"}) {
    rt::RecordingOpener opener;
    EXPECT_EQ(rt::openUrl(opener, bad, {{"id_usuario", "7"}}), rt::OpenResult::Refused) << bad;
    EXPECT_TRUE(opener.opened.empty()) << bad;
  }
}

// One address, the variables to add and the exact string the opener must receive.
struct MergeCase {
  const char* url;
  rt::UrlVars vars;
  const char* expected;
};

class BrowserMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(BrowserMerge, VariablesAreEncodedAndMergedWithTheQuery) {
  const auto& c = GetParam();
  rt::RecordingOpener opener;
  ASSERT_EQ(rt::openUrl(opener, c.url, c.vars), rt::OpenResult::Opened);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], c.expected);
}

// Variables go before any fragment, joined by "?" if there is no query, by "&" after an existing
// one, and by nothing more after a bare "?". Names and values are encoded in full, so "/" becomes
// %2F, while the address keeps its own slashes and has only characters such as spaces, quotes and
// angle brackets escaped.
INSTANTIATE_TEST_SUITE_P(
    Addresses, BrowserMerge,
    ::testing::Values(
        MergeCase{"https://voz.example/page", {{"id_usuario", "7"}}, "https://voz.example/page?id_usuario=7"},
        MergeCase{"https://voz.example/page?lang=en", {{"id_usuario", "7"}},
                  "https://voz.example/page?lang=en&id_usuario=7"},
        MergeCase{"https://voz.example/page?lang=en#top", {{"id_usuario", "7"}},
                  "https://voz.example/page?lang=en&id_usuario=7#top"},
        MergeCase{"https://voz.example/page#top", {{"id_usuario", "7"}},
                  "https://voz.example/page?id_usuario=7#top"},
        MergeCase{"https://voz.example/page?", {{"id_usuario", "7"}}, "https://voz.example/page?id_usuario=7"},
        MergeCase{"HTTP://voz.example", {{"id usuario", "a b&c=d/\xC3\xA9"}},
                  "http://voz.example?id%20usuario=a%20b%26c%3Dd%2F%C3%A9"},
        MergeCase{"  http://voz.example/x  ", {}, "http://voz.example/x"},
        MergeCase{"https://voz.example/a b\"<c>", {}, "https://voz.example/a%20b%22%3Cc%3E"}));

TEST(Browser, OpenerFailureIsReported) {
  rt::RecordingOpener opener;
  opener.succeed = false;
  EXPECT_EQ(rt::openUrl(opener, "https://voz.example/", {}), rt::OpenResult::Failed);
}

TEST(Browser, HostileAddressReachesTheDesktopOpenerAsOneArgument) {
  std::vector<std::vector<std::string>> spawned;
  rt::XdgOpener opener([&](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return true;
  });
  // In the address, shell characters such as ";" and "$(" stay as they are, while in the variable
  // "$(" becomes %24%28. Both are harmless to the command because the whole string is one element
  // of the argument list and not a line for a shell to split.
  const std::string hostile = "https://x.example/a b';rm -rf ~;$(touch /tmp/owned)`id`&q=\"|x";
  ASSERT_EQ(rt::openUrl(opener, hostile, {{"id_usuario", "$(reboot)"}}), rt::OpenResult::Opened);
  ASSERT_EQ(spawned.size(), 1u);
  ASSERT_EQ(spawned[0].size(), 2u);
  EXPECT_EQ(spawned[0][0], "xdg-open");
  const std::string& arg = spawned[0][1];
  EXPECT_EQ(arg.rfind("https://x.example/a%20b';rm%20-rf%20~;$(touch%20/tmp/owned)%60id%60&q=%22%7Cx", 0), 0u) << arg;
  EXPECT_NE(arg.find("id_usuario=%24%28reboot%29"), std::string::npos) << arg;

  // The opener itself passes whatever it is given as a single argument.
  spawned.clear();
  // Called directly, the opener skips openUrl and its encoding, so the spaces and quotes arrive
  // unchanged, still in one argument.
  ASSERT_TRUE(opener.open(hostile));
  EXPECT_EQ(spawned.at(0), (std::vector<std::string>{"xdg-open", hostile}));
}

TEST(Browser, DefaultSpawnerReportsAProgramThatCannotStart) {
  EXPECT_FALSE(rt::XdgOpener::spawnDetached({"/nonexistent/opener-that-is-not-there"}));
  // An empty argument list names no program and must be reported as a failure too.
  EXPECT_FALSE(rt::XdgOpener::spawnDetached({}));
  rt::XdgOpener failing([](const std::vector<std::string>&) { return false; });
  EXPECT_EQ(rt::openUrl(failing, "https://voz.example/", {}), rt::OpenResult::Failed);
}

// The first request wins: the later code 3 neither replaces 0 nor calls the hook again.
TEST(Application, ExitIsRequestedOnceAndTheHookSeesIt) {
  rt::Application app;
  std::vector<int> calls;
  app.onExit = [&](int code) { calls.push_back(code); };
  EXPECT_FALSE(app.exitRequested());
  app.requestExit(0);
  app.requestExit(3);
  EXPECT_TRUE(app.exitRequested());
  EXPECT_EQ(app.exitCode(), 0);
  EXPECT_EQ(calls, std::vector<int>{0});
}

}  // namespace
