// A fresh register bound to a fresh stand-in host, whose layout book each test builds.
#pragma once

#include "host/project/layout_book.h"

#include "register_fixture.h"

class layout_book_test : public register_test {
protected:
    static host::layout_book& book() { return project().book; }
    // The register's internal layout of a book item, appended and numbered by its position.
    layout_record& layout_of(const GS::Guid& item) { return add_layout(item.ToString()); }
};
