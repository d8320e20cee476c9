// The host base library's exceptions.
#pragma once

#include <string>

namespace GS {

// Not derived from std::exception, so a handler for that type misses it.
class Exception {
public:
    explicit Exception(std::string message = {}) : message_(std::move(message)) {}
    virtual ~Exception() = default;
    // Points into the exception's own text, so it must not outlive the exception.
    const char* GetMessage() const { return message_.c_str(); }

private:
    std::string message_;
};

class OutOfMemoryException : public Exception {
public:
    OutOfMemoryException() : Exception("Out of memory") {}
};

class IllegalArgumentException : public Exception {
public:
    using Exception::Exception;
};

} // namespace GS
