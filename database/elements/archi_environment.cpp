/*
 * Gives access to the current project's databases and lets the application make, drop and query
 * environments without naming their class. The static accessors fetch the application's
 * environment and forward to its own getters, passing null on when there is none. The plan and the
 * story list are made on demand and kept in member pointers, which the destructor releases. Calls
 * from the application arrive through one shared, stateless maker, which forwards them to the
 * environment it is given.
 */
#include "database/elements/archi_environment.h"

#include <new>

#include "addon/archi_application.h"
#include "addon/environment_maker.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/story_list.h"
#include "database/values/value_request.h"

namespace Archi_frame {

Archi_environment::Archi_environment(UInt32 database_id, UInt64 owner)
    : database_id_(database_id), value_store_owner(owner) {}

Archi_environment::~Archi_environment() {
    // The plan was handed this environment when it was made, and it goes first, while the library,
    // caches and store still exist. Deleting a null pointer does nothing, so a plan never
    // requested needs no check.
    delete plan_;
    release_attribute_database();
    release_library();
    release_attribute_cache();
    release_value_store();
    delete stories;
}

Archi_environment* Archi_environment::current() {
    return the_application.environment(0);
}

Archi_plan* Archi_environment::current_plan(plan_scan scan) {
    Archi_environment* environment = current();
    return environment != nullptr ? environment->plan(scan) : nullptr;
}

Archi_library* Archi_environment::current_library() {
    Archi_environment* environment = current();
    return environment != nullptr ? environment->library() : nullptr;
}

Archi_lib_cache* Archi_environment::current_lib_cache() {
    Archi_environment* environment = current();
    return environment != nullptr ? environment->lib_cache() : nullptr;
}

Archi_specification* Archi_environment::current_specification() {
    Archi_environment* environment = current();
    return environment != nullptr ? environment->specification() : nullptr;
}

Archi_spec_cache* Archi_environment::current_spec_cache() {
    Archi_environment* environment = current();
    return environment != nullptr ? environment->spec_cache() : nullptr;
}

Archi_plan* Archi_environment::plan(plan_scan scan) {
    // The constructor's flag is the reverse of scanning: plan_scan::none passes true,
    // plan_scan::scan passes false.
    if (plan_ == nullptr) plan_ = new (std::nothrow) Archi_plan(this, scan == plan_scan::none);
    return plan_;
}

Archi_frame::story_list* Archi_environment::story_list() {
    // The type is qualified because inside the class the plain name story_list means this method.
    if (stories == nullptr) stories = new (std::nothrow) Archi_frame::story_list();
    return stories;
}

void Archi_environment::clear_selection_cache() {
    if (Archi_plan* drawing = plan(plan_scan::scan)) drawing->clear_selection_cache();
}

namespace {

class database_maker final : public environment_maker {
public:
    Archi_environment* make(UInt32 database_id, UInt64 owner_word) override {
        return new (std::nothrow) Archi_environment(database_id, owner_word);
    }
    void destroy(Archi_environment* environment) override { delete environment; }
    void clear_selection_cache(Archi_environment& environment) override {
        environment.clear_selection_cache();
    }
    void set_owner_data(Archi_environment& environment, UInt64 owner_word) override {
        environment.set_owner_data(owner_word);
    }
    Int32 query_value(Archi_environment& environment, const std::string& path, const std::string& field,
                      Int32 request_id, typed_value_answer& answer) override {
        // The request is local, so its results must be copied out before returning. A non-zero
        // result leaves `answer` untouched, and zero alone does not prove that the path named a
        // node.
        Archi_value_request request(path, field, request_id);
        const Int32 result = environment.query_value(&request);
        if (result != 0) return result;
        answer.codes = request.codes();
        answer.numbers = request.numbers();
        const char* texts = static_cast<const char*>(request.text_data());
        // The length comes from text_size(), not from a terminator, so zero bytes inside the data
        // are kept.
        answer.data.assign(texts, texts + request.text_size());
        return result;
    }
};

// Constant-initialised with nothing to destroy, so it is there for as long as any environment.
constinit database_maker the_maker;

} // namespace

environment_maker& database_environment_maker() {
    return the_maker;
}

} // namespace Archi_frame
