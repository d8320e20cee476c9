// The record slots of the element kinds that hand the host no memo of their own making: `none` kinds
// store and create without a memo (also when the caller gives one); `stored` kinds, whose memo mixin is
// still to be written, pass on the caller's memo or else the element's stored one, so that a store or a
// re-creation keeps what the memo holds.
#pragma once

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "elements/archi_kind_element.h"

namespace Archi_frame {

enum class memo_on_store { none, stored };

template <typename Record, memo_on_store Rule, typename Base = Archi_element>
class Archi_frame_kind : public Archi_kind_element<Record, Base> {
public:
    // False without a database, when a stored memo is needed and cannot be read, or when the host
    // refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override {
        if (Rule == memo_on_store::none) return this->store_part(change_record, nullptr);
        if (memo != nullptr) return this->store_part(change_record, memo);
        if (this->get_database() == nullptr) return false;
        return with_stored_memo(
            [&](API_ElementMemo* stored) { return this->store_part(change_record, stored); });
    }
    bool create(Archi_drawing* database) override {
        if (Rule == memo_on_store::none) return this->create_part(nullptr, database);
        return with_stored_memo([&](API_ElementMemo* stored) { return this->create_part(stored, database); });
    }
    bool load() override { return this->load_part(); }

protected:
    using Archi_kind_element<Record, Base>::Archi_kind_element;
    Archi_frame_kind(const Archi_frame_kind&) = default;
    ~Archi_frame_kind() override = default;

private:
    // `write` with the stored memo when the header says there is one, else with none.
    template <typename Write> bool with_stored_memo(Write&& write) {
        if (!this->header.has_memo) return write(nullptr);
        host_calls::element_memo stored;
        return this->get_memo(*stored) && write(stored.get());
    }
};

} // namespace Archi_frame
