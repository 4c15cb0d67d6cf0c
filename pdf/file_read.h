// Reading a whole input file (font metrics, outlines, images) into memory.
#pragma once

#include <string>

// Appends the bytes of the file at `path` to `bytes`. Fails with a message
// naming the file when it cannot be opened or read, or is larger than 1 GiB.
bool pdf_read_file(const std::string &path, std::string &bytes, std::string &error);
