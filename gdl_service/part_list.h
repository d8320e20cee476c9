// Copies of placed revision and layout-info parts, each with its parameters loaded, in the order they
// were found. The list owns them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/library/archi_object.h"

using part_list = std::vector<std::unique_ptr<Archi_frame::Archi_object>>;

// The lower-cased library-part name of the element when it is a placed object; empty otherwise.
std::string placed_part_name(Archi_frame::Archi_element& element);
