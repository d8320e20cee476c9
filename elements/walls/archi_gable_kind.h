// The frame of the kinds whose memo carries their gables (walls, columns, beams): record slots that
// build the memo from the gables, and the memo operations. A new element counts as loaded with the
// gables it holds; a stored one reads them from its host memo on first use. With `ReadAgainAfterLoad`
// the load slot clears the loaded flag, so that the gables are read again.
#pragma once

#include "database/elements/archi_memo.h"

#include "elements/archi_kind_element.h"
#include "elements/memo_pattern.h"

namespace Archi_frame {

template <typename Record, bool ReadAgainAfterLoad>
class Archi_gable_kind : public Archi_kind_element<Record>, public Archi_gable_memo {
public:
    // Without a memo from the caller, the element's own (memo_pattern::store_memo); false when none
    // can be had, without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override {
        if (this->get_database() == nullptr) return false;
        const memo_pattern::store_memo send(*this, *this, memo);
        return send && this->store_part(change_record, send.get());
    }
    bool create(Archi_drawing* database) override {
        const memo_pattern::store_memo send(*this, *this, nullptr);
        return send && this->create_part(send.get(), database);
    }
    bool load() override {
        if (!this->load_part()) return false;
        if (ReadAgainAfterLoad) loaded = false;
        return true;
    }

    bool load_memo() override { return memo_pattern::load(*this, *this, is_valid()); }
    bool init_memo() override { return memo_pattern::init(*this, *this, is_valid()); }
    bool reload_memo() override {
        return memo_pattern::reload(*this, *this,
                                    [this](const API_ElementMemo& memo) { return read_gables(memo); });
    }
    bool write_memo(API_ElementMemo& memo) override {
        return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) { return write_gables(out); });
    }

protected:
    using Archi_kind_element<Record>::Archi_kind_element;
    // The record; the gables are read from the host again.
    Archi_gable_kind(const Archi_gable_kind& other)
        : Archi_memo(), Archi_kind_element<Record>(other), Archi_gable_memo() {}
    ~Archi_gable_kind() override = default;
};

} // namespace Archi_frame
