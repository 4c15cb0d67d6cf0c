// Finding records by id: every record of an id in vector order from a given
// position, records appended between lookups, and a vector made afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/id_index.h"

namespace {

class IdIndex : public testing::Test {
 protected:
  void add(const char *id) { entries_.emplace_back(id); }
  // Entries are plain strings; an empty one has no id.
  uint32_t find(const char *id, uint32_t from = 0) {
    auto string_id = [this](uint32_t i) {
      return entries_[i].empty() ? std::nullopt : tq_optional_text(entries_[i]);
    };
    return tq_id_index_find(&index_, entries_.size(), string_id, id, from);
  }

  tq_id_index_ptr index_;
  std::vector<std::string> entries_;
};

TEST_F(IdIndex, FindsEachRecordOfAnIdInOrderFromAPosition) {
  for (const char *id : {"a", "b", "a", "", "c", "a"}) add(id);
  struct Case {
    const char *id;
    uint32_t from, expected;
  };
  const Case cases[] = {
      {"a", 0, 0},
      {"a", 1, 2},
      {"a", 3, 5},
      {"a", 6, TQ_ID_NOT_FOUND},
      {"b", 0, 1},
      {"c", 0, 4},
      {"A", 0, TQ_ID_NOT_FOUND},
      {"", 0, TQ_ID_NOT_FOUND},
      {"x", 0, TQ_ID_NOT_FOUND},
  };
  for (const Case &c : cases) EXPECT_EQ(find(c.id, c.from), c.expected) << c.id << " from " << c.from;
  EXPECT_EQ(find(nullptr), TQ_ID_NOT_FOUND);
}

TEST_F(IdIndex, RecordsAppendedAfterALookupAreFoundAndTheFirstStaysFirst) {
  EXPECT_EQ(find("a"), TQ_ID_NOT_FOUND);
  add("b");
  add("a");
  EXPECT_EQ(find("a"), 1u);
  add("a");
  add("c");
  EXPECT_EQ(find("a"), 1u);
  EXPECT_EQ(find("a", 2), 2u);
  EXPECT_EQ(find("c"), 3u);
}

TEST_F(IdIndex, AVectorMadeAfreshIsIndexedAfresh) {
  add("a");
  add("b");
  EXPECT_EQ(find("b"), 1u);
  entries_.clear();
  add("b");
  EXPECT_EQ(find("b"), 0u);
  EXPECT_EQ(find("a"), TQ_ID_NOT_FOUND);
}

}  // namespace
