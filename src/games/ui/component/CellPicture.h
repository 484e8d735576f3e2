#pragma once

// The pictures of the cards and cells, named: each sprite keeps the name of the picture it
// shows, so a list, a test or a fixture can read a cell's look back.

#include "norva/display/Sprite.h"

#include <memory>
#include <string>

namespace velkin::cellPicture {

// A skin picture (under gSkinPath) at that size.
void set(norva::Sprite& sprite, const std::string& skinName, double w, double h);
// A picture by its own path (icons of the data tables) at that size.
void setFile(norva::Sprite& sprite, const std::string& path, double w, double h);
std::shared_ptr<norva::Sprite> sprite(const std::string& skinName, double w, double h, double x = 0, double y = 0);
// The skin name or path last shown ("" for none).
std::string of(const norva::Sprite& sprite);

} // namespace velkin::cellPicture
