// Data from URLs against a local HTTP server: formats from the extension and
// the Content-Type, redirects, failures named with their reason, the
// timeout, the size limit, shared sheet links, and the cache that --offline
// and a failing network fall back on.
#include <cstdlib>
#include <string>
#include <vector>

#include "conf_support.h"
#include "data/data.h"
#include "data/url.h"
#include "http_server.h"
#include "pdf_probe.h"

namespace {

// Checks how data is loaded from URLs, from the string rules up to whole downloads. The first
// tests need no network: they tell URLs from files, rewrite sheet links and pick a format. The
// others use a fixture that runs a local HTTP server and points the cache at a temporary
// directory, then compare the loaded names or the logged reason. Two of them call tq_data_fetch
// directly to set tighter limits than a load would use. Settings made with tq_data_configure
// outlast a load, so the fixture resets them after each test.
TEST(DataUrl, TellsUrlsFromFiles) {
  for (const char *url :
       {"https://example.org/c.csv", "HTTP://x/y", "ftp://x/y.csv", "file:cards.csv", "file:///etc/passwd"})
    EXPECT_TRUE(tq_data_is_url(url)) << url;
  for (const char *file : {"cards.csv", "dir/cards.csv", "notes:2024.csv", "/tmp/x.csv", "://x"})
    EXPECT_FALSE(tq_data_is_url(file)) << file;
  // Being a URL and being accepted are separate questions: "file:" and "ftp:" are recognised
  // above, so they can be refused as URLs rather than opened as local files.
  EXPECT_TRUE(tq_data_url_scheme_accepted("HTTPS://example.org/c.csv"));
  EXPECT_FALSE(tq_data_url_scheme_accepted("file:///etc/passwd"));
  EXPECT_FALSE(tq_data_url_scheme_accepted("ftp://example.org/c.csv"));
}

// The sheet's gid moves from the fragment, which is not sent to a server, into the query. Without
// a gid none is added, and a link that is already an export or points elsewhere stays as it is.
TEST(DataUrl, TurnsASharedSheetLinkIntoItsCsvExport) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://docs.google.com/spreadsheets/d/1AbC-d_9/edit#gid=42",
       "https://docs.google.com/spreadsheets/d/1AbC-d_9/export?format=csv&gid=42"},
      {"https://docs.google.com/spreadsheets/d/1AbC/edit?usp=sharing",
       "https://docs.google.com/spreadsheets/d/1AbC/export?format=csv"},
      {"https://docs.google.com/spreadsheets/d/1AbC",
       "https://docs.google.com/spreadsheets/d/1AbC/export?format=csv"},
      {"https://docs.google.com/spreadsheets/d/1AbC/export?format=csv&gid=3",
       "https://docs.google.com/spreadsheets/d/1AbC/export?format=csv&gid=3"},
      {"https://example.org/cards.csv", "https://example.org/cards.csv"}};
  for (const auto &[link, expected] : cases) EXPECT_EQ(tq_data_sheet_export_url(link), expected);
}

// A telling Content-Type wins over the extension, so "data.csv" sent as JSON is JSON. A generic
// one leaves the choice to the extension, found before the "?dl=1" query. The ".org" of a host is
// not an extension.
TEST(DataUrl, FormatComesFromTheContentTypeThenTheExtension) {
  EXPECT_EQ(tq_data_format_of_download("https://x/data", "text/csv; charset=utf-8"), TQ_DATA_CSV);
  EXPECT_EQ(tq_data_format_of_download("https://x/data.csv", "application/json"), TQ_DATA_JSON);
  EXPECT_EQ(tq_data_format_of_download("https://x/book.ods?dl=1", "application/octet-stream"), TQ_DATA_ODS);
  EXPECT_EQ(tq_data_format_of_download("https://x.org/data", ""), TQ_DATA_UNKNOWN);
}

class DataUrlLoad : public ConfTest {
 protected:
  void SetUp() override {
    ConfTest::SetUp();
    // A port of 0 means that the server did not start; the tests are then skipped rather than
    // failed.
    if (server_.port() == 0) GTEST_SKIP() << "python3 could not start the local HTTP server";
    const char *cache = getenv("XDG_CACHE_HOME");
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    if (cache) saved_cache_ = cache;
    // Kept apart from the value so that an unset variable can be told from one set to an empty
    // string.
    had_cache_ = cache != nullptr;
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
  }
  void TearDown() override {
    // Back to the defaults, or the offline mode of one test would carry over to the next.
    tq_data_configure(tq_data_settings{});
    if (had_cache_)
      setenv("XDG_CACHE_HOME", saved_cache_.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    ConfTest::TearDown();
  }

  std::unique_ptr<tq_data_table> load(const std::string &url, tq_data_format format = TQ_DATA_UNKNOWN) {
    return tq_data_load(tq_data_source{url, format, 0, nullptr, nullptr, kDataDefaultMaxSize, {0, 9}});
  }
  // The first cell of each row, so the table must not hold a row without cells.
  static std::vector<std::string> names(const tq_data_table &table) {
    std::vector<std::string> found;
    for (const tq_data_row &row : table.rows) found.push_back(row.cells[0].text);
    return found;
  }

  // Each test gets its own fixture object, so it starts with a running server and an empty cache,
  // and may stop the server without harm to the others.
  local_http_server server_;
  probe::temp_dir cache_;
  std::string saved_cache_;
  bool had_cache_ = false;
};

TEST_F(DataUrlLoad, ReadsByExtensionContentTypeAndFormat) {
  auto csv = load(server_.url("/cards.csv"));
  ASSERT_TRUE(csv) << all_lines();
  EXPECT_EQ(names(*csv), (std::vector<std::string>{"Alpha", "Beta"}));
  // The path has no extension, so only the Content-Type can give the format.
  auto typed = load(server_.url("/typed"));
  ASSERT_TRUE(typed) << all_lines();
  EXPECT_EQ(typed->columns, (std::vector<std::string>{"Name", "Cost"}));
  auto book = load(server_.url("/kinds.xlsx"));
  ASSERT_TRUE(book) << all_lines();
  EXPECT_EQ(book->columns, std::vector<std::string>{"Note"});
  EXPECT_EQ(logged("WARN", ""), 0) << all_lines();
}

TEST_F(DataUrlLoad, FollowsFiveRedirectsAndNoMore) {
  auto table = load(server_.url("/redirect/5"));
  ASSERT_TRUE(table) << all_lines();
  EXPECT_EQ(names(*table), (std::vector<std::string>{"Alpha", "Beta"}));
  // The sixth redirect is one too many and fails the load, rather than giving the last page
  // reached.
  EXPECT_FALSE(load(server_.url("/redirect/6")));
  EXPECT_EQ(
      logged("ERR", "Unable to fetch '" + server_.url("/redirect/6") + "': Maximum (5) redirects followed"),
      1)
      << all_lines();
}

TEST_F(DataUrlLoad, RefusesOtherSchemesEvenAfterARedirect) {
  // The format is given so that a failure cannot come from an unknown one. This URL is refused
  // before any fetch, with the line in the message.
  EXPECT_FALSE(load("file:///etc/hostname", TQ_DATA_CSV));
  EXPECT_EQ(logged("ERR", "Only http and https URLs are read: 'file:///etc/hostname' [line 9]."), 1)
      << all_lines();
  // The first URL is http and passes that check, so the refusal must come from the fetch itself
  // when the redirect leads to another scheme.
  EXPECT_FALSE(load(server_.url("/to-file"), TQ_DATA_CSV));
  EXPECT_EQ(logged("ERR", "Unable to fetch '" + server_.url("/to-file") + "'"), 1) << all_lines();
}

TEST_F(DataUrlLoad, NamesTheUrlAndTheReasonOfAFailure) {
  EXPECT_FALSE(load(server_.url("/missing.csv")));
  EXPECT_EQ(logged("ERR", "Unable to fetch '" + server_.url("/missing.csv") + "': "), 1) << all_lines();
  // The wording of the reason is left open; it only has to name the HTTP status.
  EXPECT_EQ(logged("ERR", "404"), 1) << all_lines();
}

TEST_F(DataUrlLoad, StopsASlowServerAtTheTimeout) {
  tq_fetch_limits limits;
  limits.total_seconds = 1;
  tq_fetch_result result = tq_data_fetch(server_.url("/slow"), limits);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find("timed out"), std::string::npos) << result.reason;
}

TEST_F(DataUrlLoad, StopsADownloadPastTheSizeLimit) {
  tq_fetch_limits limits;
  limits.max_size = 100000;
  tq_fetch_result result = tq_data_fetch(server_.url("/big"), limits);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.too_large);
  // What arrived before the limit is dropped, so a caller cannot take a cut-off download for a
  // whole one.
  EXPECT_TRUE(result.bytes.empty());
  // The same URL succeeds with the default limits, which shows that the small limit caused the
  // failure.
  EXPECT_TRUE(tq_data_fetch(server_.url("/big"), tq_fetch_limits{}).ok);
}

TEST_F(DataUrlLoad, ReadsASharedSheetLinkAsItsCsvExport) {
  // The rewrite also applies to a sheet path on this server. The expected name holds the id and
  // gid, so both must have reached it.
  auto table = load(server_.url("/spreadsheets/d/1AbC/edit#gid=7"));
  ASSERT_TRUE(table) << all_lines();
  EXPECT_EQ(names(*table), std::vector<std::string>{"Sheet 1AbC 7"});
}

TEST_F(DataUrlLoad, FallsBackOnTheCacheOfflineAndWhenTheNetworkFails) {
  std::string url = server_.url("/cards.csv");
  // This first load fills the cache that the rest of the test depends on.
  ASSERT_TRUE(load(url)) << all_lines();

  tq_data_configure(tq_data_settings{kDataDefaultMaxSize, true});
  auto offline = load(url);
  ASSERT_TRUE(offline) << all_lines();
  EXPECT_EQ(names(*offline), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(logged("WARN", "Offline: cached copy of '" + url + "' from "), 1) << all_lines();
  // Checked apart from the start of the message because the age between them varies.
  EXPECT_EQ(logged("WARN", "seconds ago used [line 9]."), 1) << all_lines();
  // This URL was not loaded before in this test, so the cache has no copy to offer.
  EXPECT_FALSE(load(server_.url("/typed")));
  EXPECT_EQ(
      logged("ERR", "Unable to fetch '" + server_.url("/typed") + "': offline, and no copy in the cache"), 1)
      << all_lines();

  // Offline mode must end before the server stops; otherwise the load below would take the offline
  // path again and not meet a failing network.
  tq_data_configure(tq_data_settings{});
  server_.stop();
  auto cached = load(url);
  ASSERT_TRUE(cached) << all_lines();
  EXPECT_EQ(names(*cached), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(logged("WARN", "Unable to fetch '" + url + "' ("), 1) << all_lines();
  EXPECT_EQ(logged("WARN", "): cached copy from "), 1) << all_lines();
}

}  // namespace
