// One listed component of an element, as the host's element listing gives it.
#pragma once

#include <array>
#include <string>

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

struct element_component {
    Int32 kind = 0;
    API_Guid guid{};
    Int32 first_number = 0;
    Int32 second_number = 0;
    std::array<std::string, 5> texts;
    double value = 0.0;
};

} // namespace Archi_frame
