// The framework's exceptions: Archi_exception and its subclasses carry a message for the user; the empty
// tag classes rooted at Archi_err carry nothing and only end a computation early.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace Archi_frame {

class Archi_exception {
public:
    Archi_exception() = default;
    Archi_exception(std::string caption, std::string message)
        : caption(std::move(caption)), message_(std::move(message)) {}
    Archi_exception(std::string caption, std::string message, std::int32_t code)
        : code(code), caption(std::move(caption)), message_(std::move(message)) {}
    Archi_exception(const Archi_exception&) = default;
    Archi_exception& operator=(const Archi_exception&) = default;
    virtual ~Archi_exception() = default;

    std::string message() const { return message_; }

    // Windows fault code for translated faults (its 32-bit pattern), else 0.
    std::int32_t code = 0;
    // Short general statement; empty except in translated faults.
    std::string caption;

protected:
    void set_message(std::string text) { message_ = std::move(text); }

private:
    std::string message_;
};

class Archi_except_badindex : public Archi_exception {
public:
    Archi_except_badindex();
    explicit Archi_except_badindex(const std::string& class_name);
};

class Archi_except_param : public Archi_exception {
public:
    Archi_except_param() = default;
    Archi_except_param(const std::string& parameter_name, const std::string& type_word,
                       const std::string& library_part_name);
};

// Only made by the guarded callbacks to show an escaped std::exception; never thrown.
class Archi_except_std : public Archi_exception {
public:
    Archi_except_std();
    explicit Archi_except_std(const std::exception& e);
};

class Archi_except_geo : public Archi_exception {
public:
    Archi_except_geo();
    explicit Archi_except_geo(const std::string& class_name);
};

class Archi_missing_attribute : public Archi_exception {
public:
    Archi_missing_attribute();
    explicit Archi_missing_attribute(const std::string& class_name);
};

class Archi_bad_cast : public Archi_exception {
public:
    Archi_bad_cast();
    explicit Archi_bad_cast(const std::string& class_name);
};

class Archi_bad_oledb_cast : public Archi_exception {
public:
    Archi_bad_oledb_cast(const std::string& class_name, const std::string& field_name);
};

} // namespace Archi_frame

// Tag exceptions: no data, caught by type.
class Archi_err {};
class User_abort_err : public Archi_err {};

namespace Archi_frame {
class Geometry_err : public ::Archi_err {};
class Bad_line : public Geometry_err {};
class No_intersect_err : public Geometry_err {};
} // namespace Archi_frame
