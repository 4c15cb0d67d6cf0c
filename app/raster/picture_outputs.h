// The picture outputs, each over the faces of the rendered cards' PDF.
#pragma once

#include <string>
#include <vector>

#include "card_faces.h"
#include "raster.h"

// One PNG per face in the folder of --png. False after logging, the folder
// left as it was.
bool tq_write_card_pngs(const std::string &pdf, const std::vector<tq_card_face> &faces,
                        const tq_picture_options &options);

// Tabletop Simulator deck sheets, the back or sheets of backs, and deck.json
// in the folder of --tts. The hidden cell of every sheet of fronts shows
// page `hidden_card_page` of `pdf` when it is not -1, else the back.
bool tq_write_tts(const std::string &pdf, const std::vector<tq_card_face> &faces,
                  const tq_picture_options &options, int64_t hidden_card_page);

// Every front on one contact sheet, the file of --sheet.
bool tq_write_contact_sheet(const std::string &pdf, const std::vector<tq_card_face> &faces,
                            const tq_picture_options &options);
