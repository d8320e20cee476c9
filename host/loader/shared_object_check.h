// The checks a file passes before the host maps it as a module: the dynamic loader maps a truncated or
// damaged file's segments beyond its end, and the first touch of such a page kills the process.
#pragma once

#include <string>

namespace host {

// Whether the file holds a shared object of this machine whose ELF header, program and section header
// tables and loadable segments all lie inside it. False with the reason in `reason` otherwise (no such
// file, a folder, too short, no ELF file, another class or byte order, no shared object, a table or a
// segment that ends past the file's end).
bool check_shared_object(const std::string& path, std::string& reason);

} // namespace host
