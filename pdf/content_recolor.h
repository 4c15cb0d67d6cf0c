// Recolouring imported artwork: every colour a content stream sets, for
// filling or stroking, becomes one colour, so that one single-colour icon
// serves every colour a deck needs.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>

// The decoded content `content` of `form` with every colour operator
// (rg RG g G k K cs CS sc SC scn SCN) setting `rgb` instead, and shadings
// painted with `sh` filled in it. The Form XObjects that `form` draws are
// recoloured in place, each once. Soft masks keep their own grey
// levels. May throw QPDF's exceptions for damaged content.
std::string pdf_recolor_content(QPDFObjectHandle form, const std::string &content, const double *rgb);
