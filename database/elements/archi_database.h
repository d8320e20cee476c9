// The common base of the cursors over the host's tables: drawing databases, the library and the
// attribute database. Each walks its table with the same four moves.
#pragma once

namespace Archi_frame {

class Archi_environment;

class Archi_database {
public:
    explicit Archi_database(Archi_environment* environment) : environment_(environment) {}
    Archi_database(const Archi_database&) = delete;
    Archi_database& operator=(const Archi_database&) = delete;

    // False when there is no such entry; the cursor then stays where it was.
    virtual bool first() = 0;
    virtual bool last() = 0;
    virtual bool next() = 0;
    virtual bool previous() = 0;

    // The environment that made the cursor (not owned; may be null).
    Archi_environment* environment() const { return environment_; }

protected:
    // Cursors are deleted as what they are, never through this base.
    ~Archi_database() = default;

private:
    Archi_environment* environment_;
};

} // namespace Archi_frame
