// Allocation and pointer vectors: growth rule, element operations and the
// null slot that must follow the last element after every operation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ylog.h"
#include "ymalloc.h"
#include "yvect.h"

namespace {

// Distinct fake element pointers; the vector never dereferences them.
char items[8];
void *const A = &items[0];
void *const B = &items[1];
void *const C = &items[2];
void *const D = &items[3];

// Reads the capacity from the block header, two 32-bit words before the first element. The vector
// must not be null.
uint32_t capacity_of(yvect_t v) {
  return reinterpret_cast<uint32_t *>(v)[-2];
}

// The copy leaves out the terminator and stays valid after the vector changes or is freed.
std::vector<void *> elements_of(yvect_t v) {
  return std::vector<void *>(v, v + yvect_count(v));
}

// Append gets the address of v because growth may replace the block. The caller owns the result
// and must pass it to yvect_free.
yvect_t vect_of(std::initializer_list<void *> elements) {
  yvect_t v = yvect_new();
  for (void *e : elements) EXPECT_TRUE(yvect_append(&v, e));
  return v;
}

// Reads one slot past the last element, so the capacity must be at least the count plus one.
void expect_terminated(yvect_t v) {
  EXPECT_EQ(v[yvect_count(v)], nullptr);
}

TEST(Malloc0, ReturnsZeroedBlock) {
  auto *block = static_cast<unsigned char *>(malloc0(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; i++) EXPECT_EQ(block[i], 0);
  free(block);
}

TEST(Malloc0, RefusesEmptyAndNegativeSizesWithAnError) {
  for (int size : {0, -5}) {
    // Capture has to start before the call, and each pass ends its own capture before the next one
    // begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(malloc0(size), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[ERR] malloc0: Malloc error - size=" + std::to_string(size) + "\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("(ymalloc|"), std::string::npos) << err;
  }
}

TEST(CapacityRule, Table) {
  struct Case {
    uint32_t current;
    uint64_t needed;
    uint32_t expected;
  };
  // The result must exceed the needed count, which leaves room for the terminator: 7 fits in 8,
  // but 8 needs 16. Doubling 2147483648 would overflow 32 bits, so the result stops at UINT32_MAX.
  // A need of UINT32_MAX itself has no larger 32-bit capacity and gives 0.
  const Case cases[] = {
      {8, 0, 8},
      {8, 7, 8},
      {8, 8, 16},
      {16, 16, 32},
      {32, 4095, 4096},
      {32, 4096, 8192},
      {8, 65536, 131072},
      {8, 1048576, 2097152},
      {2147483648u, 2147483648u, UINT32_MAX},
      {8, UINT32_MAX - 1, UINT32_MAX},
      {8, UINT32_MAX, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ymalloc_capacity(c.current, c.needed), c.expected) << c.needed;
  }
}

TEST(Yvect, CountOfNullAndNewVector) {
  EXPECT_EQ(yvect_count(nullptr), 0u);
  yvect_t v = yvect_new();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(yvect_count(v), 0u);
  EXPECT_EQ(capacity_of(v), 8u);
  expect_terminated(v);
  // Free takes the address of the vector so that it can reset the caller's pointer to null.
  yvect_free(&v, nullptr, nullptr);
  EXPECT_EQ(v, nullptr);
}

TEST(Yvect, GrowsOnlyWhenTheTerminatorNoLongerFits) {
  yvect_t v = yvect_new();
  // Seven elements and the terminator fill the first block of 8 exactly. The numbers cast to
  // pointers make each slot distinct and non-null.
  for (uintptr_t i = 1; i <= 7; i++) ASSERT_TRUE(yvect_append(&v, reinterpret_cast<void *>(i)));
  yvect_t before = v;
  EXPECT_EQ(capacity_of(v), 8u);
  ASSERT_TRUE(yvect_append(&v, reinterpret_cast<void *>(uintptr_t{8})));
  // The eighth element needs a ninth slot, so the vector moves to a new block. The old pointer is
  // only compared here, since its block must not be read after growth.
  EXPECT_NE(v, before);
  EXPECT_EQ(capacity_of(v), 16u);
  // Doubling: 4096 elements and their terminator need a block of 8192.
  for (uintptr_t i = 9; i <= 4096; i++) ASSERT_TRUE(yvect_append(&v, reinterpret_cast<void *>(i)));
  EXPECT_EQ(capacity_of(v), 8192u);
  EXPECT_EQ(yvect_count(v), 4096u);
  for (uintptr_t i = 1; i <= 4096; i++) ASSERT_EQ(v[i - 1], reinterpret_cast<void *>(i));
  expect_terminated(v);
  yvect_free(&v, nullptr, nullptr);
}

TEST(Yvect, LargeArrayAppendUsesTheCoarserStep) {
  std::vector<void *> many(65536, A);
  yvect_t v = yvect_new();
  ASSERT_TRUE(yvect_append_array(&v, many.data(), static_cast<uint32_t>(many.size())));
  // 65536 elements plus the terminator need 65537 slots, and the next doubling is 131072.
  EXPECT_EQ(capacity_of(v), 131072u);
  EXPECT_EQ(yvect_count(v), 65536u);
  expect_terminated(v);
  yvect_free(&v, nullptr, nullptr);
}

TEST(Yvect, MixedOperationsKeepOrderAndTerminator) {
  yvect_t v = vect_of({A, B});
  ASSERT_TRUE(yvect_prepend(&v, C));
  expect_terminated(v);
  EXPECT_EQ(elements_of(v), (std::vector<void *>{C, A, B}));
  EXPECT_EQ(yvect_shift(v), C);
  expect_terminated(v);
  ASSERT_TRUE(yvect_append(&v, D));
  EXPECT_EQ(yvect_pop(v), D);
  expect_terminated(v);
  EXPECT_EQ(yvect_remove_at(v, 1), B);
  expect_terminated(v);
  EXPECT_EQ(elements_of(v), (std::vector<void *>{A}));
  // Only A is left, so index 1 equals the count and is out of range: the call returns null and
  // removes nothing.
  EXPECT_EQ(yvect_remove_at(v, 1), nullptr);
  EXPECT_EQ(yvect_count(v), 1u);
  EXPECT_EQ(yvect_shift(v), A);
  EXPECT_EQ(yvect_shift(v), nullptr);
  EXPECT_EQ(yvect_pop(v), nullptr);
  EXPECT_EQ(yvect_count(v), 0u);
  expect_terminated(v);
  yvect_free(&v, nullptr, nullptr);
}

TEST(Yvect, PrependIntoFullBlockGrowsWithNewElementFirst) {
  yvect_t v = yvect_new();
  for (int i = 0; i < 7; i++) ASSERT_TRUE(yvect_append(&v, B));
  ASSERT_TRUE(yvect_prepend(&v, A));
  EXPECT_EQ(capacity_of(v), 16u);
  EXPECT_EQ(v[0], A);
  // The last of the seven B elements has moved from index 6 to 7, so none was lost while the block
  // grew.
  EXPECT_EQ(v[7], B);
  expect_terminated(v);
  yvect_free(&v, nullptr, nullptr);
}

// A null vector makes append and prepend fail, while concat and append_array return true and leave
// it null. True from those two therefore does not prove that anything was stored.
TEST(Yvect, NullArgumentsFollowEachOperationsRule) {
  yvect_t none = nullptr;
  void *array[] = {A};
  EXPECT_FALSE(yvect_append(&none, A));
  EXPECT_FALSE(yvect_append(nullptr, A));
  EXPECT_FALSE(yvect_prepend(&none, A));
  EXPECT_TRUE(yvect_concat(&none, none));
  EXPECT_TRUE(yvect_append_array(&none, array, 1));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(yvect_dup(nullptr), nullptr);
  EXPECT_EQ(yvect_shift(nullptr), nullptr);
  EXPECT_EQ(yvect_pop(nullptr), nullptr);
  EXPECT_EQ(yvect_remove_at(nullptr, 0), nullptr);
  // These calls return nothing to check; the test is that they come back without touching the
  // null.
  yvect_unique(nullptr);
  yvect_sort(nullptr, nullptr);
  yvect_free(&none, nullptr, nullptr);
  yvect_free(nullptr, nullptr, nullptr);
}

TEST(Yvect, ConcatAndDuplicates) {
  yvect_t v = vect_of({A, B});
  yvect_t w = vect_of({C});
  yvect_t empty = yvect_new();
  EXPECT_TRUE(yvect_concat(&v, empty));
  EXPECT_EQ(yvect_count(v), 2u);
  ASSERT_TRUE(yvect_concat(&v, w));
  EXPECT_EQ(elements_of(v), (std::vector<void *>{A, B, C}));
  // Concat copies the element pointers, so the source keeps its contents and still has to be freed
  // on its own.
  EXPECT_EQ(elements_of(w), (std::vector<void *>{C}));

  yvect_t copy = yvect_dup(v);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, v);
  EXPECT_EQ(elements_of(copy), elements_of(v));
  EXPECT_EQ(capacity_of(copy), capacity_of(v));
  expect_terminated(copy);

  // Builds a third vector and leaves both inputs as they were, which is why all five are freed
  // separately below.
  yvect_t joined = yvect_dup_concat(w, v);
  EXPECT_EQ(elements_of(joined), (std::vector<void *>{C, A, B, C}));
  expect_terminated(joined);

  for (yvect_t *vect : {&v, &w, &empty, &copy, &joined}) yvect_free(vect, nullptr, nullptr);
}

// Source and target are the same block here. 3000 elements fit in 4096 slots, but 6000 and a
// terminator need 8192, so the block moves during the call and a source pointer taken before the
// growth would dangle.
TEST(Yvect, ConcatOntoItselfAcrossGrowth) {
  yvect_t v = yvect_new();
  for (int i = 0; i < 3000; i++) ASSERT_TRUE(yvect_append(&v, i % 2 ? A : B));
  ASSERT_TRUE(yvect_concat(&v, v));
  ASSERT_EQ(yvect_count(v), 6000u);
  // The remainder maps the second half onto the first: index 3001 becomes 1, which is odd and so
  // holds A.
  for (uint32_t i = 0; i < 6000; i++) ASSERT_EQ(v[i], (i % 3000) % 2 ? A : B) << i;
  expect_terminated(v);
  yvect_free(&v, nullptr, nullptr);
}

TEST(Yvect, UniqueKeepsFirstOccurrences) {
  struct Case {
    std::vector<void *> input, expected;
  };
  const Case cases[] = {
      {{A, B, A, C, B, A}, {A, B, C}},
      {{A, A, A}, {A}},
      {{}, {}},
      {{C, B, A}, {C, B, A}},
  };
  for (const Case &c : cases) {
    yvect_t v = yvect_new();
    for (void *e : c.input) yvect_append(&v, e);
    // Works in place: the vector is passed by value, so its block cannot be replaced for the
    // caller.
    yvect_unique(v);
    EXPECT_EQ(elements_of(v), c.expected);
    expect_terminated(v);
    yvect_free(&v, nullptr, nullptr);
  }
}

// The arguments point to slots, not to the elements, hence the extra dereference. Comparing
// instead of subtracting avoids squeezing an address difference into an int.
int compare_addresses(const void *a, const void *b) {
  auto x = reinterpret_cast<uintptr_t>(*static_cast<void *const *>(a));
  auto y = reinterpret_cast<uintptr_t>(*static_cast<void *const *>(b));
  return x < y ? -1 : x > y;
}

TEST(Yvect, SortOrdersByComparison) {
  yvect_t v = vect_of({D, B, C, A});
  yvect_sort(v, compare_addresses);
  // The four elements are consecutive bytes of one array, so address order is A, B, C, D.
  EXPECT_EQ(elements_of(v), (std::vector<void *>{A, B, C, D}));
  expect_terminated(v);
  yvect_free(&v, nullptr, nullptr);
}

// The user pointer given to yvect_free comes back here as the list to fill.
void collect(void *element, void *user) {
  static_cast<std::vector<void *> *>(user)->push_back(element);
}

TEST(Yvect, FreeVisitsEveryElementInOrder) {
  // The elements are out of address order, so a visit in sorted order would not pass.
  yvect_t v = vect_of({B, A, C});
  std::vector<void *> seen;
  yvect_free(&v, collect, &seen);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(seen, (std::vector<void *>{B, A, C}));
}

}  // namespace
