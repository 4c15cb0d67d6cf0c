// The examples render to exactly the bytes of the committed reference PDFs,
// so that no change of the program's output goes unseen: a change meant to
// keep the output (a renovation, a speed-up) must leave them equal, and a
// deliberate change of output updates them with
// scripts/render_docs.sh --references and is looked at before it is
// committed. The creation date is fixed with SOURCE_DATE_EPOCH, which makes
// the program's files reproducible.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace {

// The example decks, as render_docs.sh finds them: examples/*.xml and
// examples/*/*.xml.
std::vector<std::filesystem::path> example_decks() {
  std::vector<std::filesystem::path> decks;
  for (const std::string &file : probe::xml_files(std::string(TQ_SOURCE_DIR) + "/examples")) {
    std::filesystem::path path(file);
    std::filesystem::path relative =
        std::filesystem::relative(path, std::string(TQ_SOURCE_DIR) + "/examples");
    if (std::distance(relative.begin(), relative.end()) <= 2) decks.push_back(path);
  }
  return decks;
}

// The offset of the first byte where `a` and `b` differ.
size_t first_difference(const std::string &a, const std::string &b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

TEST(ReferenceOutput, ExamplesRenderToTheCommittedBytes) {
  std::vector<std::filesystem::path> decks = example_decks();
  ASSERT_GE(decks.size(), 5u);
  probe::temp_dir dir;
  for (const std::filesystem::path &deck : decks) {
    std::string name = deck.stem().string();
    SCOPED_TRACE(name);
    std::string reference = probe::read_file(probe::fixture("examples/" + name + ".pdf"));
    ASSERT_FALSE(reference.empty()) << "no reference: run scripts/render_docs.sh --references";
    // The examples name their fonts and images from the repository's root.
    probe::command_result result =
        probe::run("cd " + probe::shell_quote(TQ_SOURCE_DIR) + " && SOURCE_DATE_EPOCH=0 " +
                   probe::program_command(deck.string(), dir.file(name + ".pdf")));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "") << "an example renders without a message";
    std::string rendered = probe::read_file(dir.file(name + ".pdf"));
    EXPECT_EQ(rendered.size(), reference.size());
    EXPECT_TRUE(rendered == reference)
        << "the output differs from the reference from byte " << first_difference(rendered, reference)
        << "; if the change is meant, run scripts/render_docs.sh --references";
  }
}
