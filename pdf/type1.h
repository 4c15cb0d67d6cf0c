// Reader of Type 1 outline files, producing the bytes of a FontFile stream.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The font program as PDF embeds it: `data` holds the cleartext part,
// then the binary eexec part, then the trailer (512 zeros and
// cleartomark); the lengths are those of the three parts (Length1/2/3).
struct pdf_type1_font {
  std::string data;
  std::size_t length1 = 0;
  std::size_t length2 = 0;
  std::size_t length3 = 0;
};

// Splits a Type 1 font given as PFB (segment headers), PFA (hexadecimal
// eexec part) or raw binary (binary eexec part as it stands). Returns false
// with a message in `error` for anything else.
bool pdf_split_type1(std::string_view file, pdf_type1_font &out, std::string &error);

// Reads the file at `path` and splits it as above.
bool pdf_load_type1(const std::string &path, pdf_type1_font &out, std::string &error);
