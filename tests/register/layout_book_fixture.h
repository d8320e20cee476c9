// A fresh register bound to a fresh stand-in host, whose layout book each test builds.
#pragma once

#include "host_calls/host_calls.h"
#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/project/layout_book.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

class layout_book_test : public register_test {
protected:
    host::project_model& project() { return host::state().project; }
    host::layout_book& book() { return project().book; }
    // The register's internal layout of a book item, appended and numbered by its position.
    layout_record& layout_of(const GS::Guid& item) { return add_layout(item.ToString()); }
};
