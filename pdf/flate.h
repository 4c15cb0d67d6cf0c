// Flate (zlib format) compression of stream data, done by the layer itself so
// that QPDF writes the already-filtered data unchanged.
#pragma once

#include <string>
#include <string_view>

// zlib-wrapped deflate data of `data`, as /FlateDecode expects.
std::string pdf_deflate(std::string_view data);
