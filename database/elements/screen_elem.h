// The base of element filters: a drawing database's walk keeps only the elements its filter accepts.
#pragma once

namespace Archi_frame {

class Archi_element;

class Screen_elem {
public:
    virtual ~Screen_elem() = default;
    // True to keep the element.
    virtual bool accepts(Archi_element& element) = 0;
};

} // namespace Archi_frame
