#pragma once
// A definition record whose changing values (how many the player owns, an equipment's level) are kept in the
// save file, as a record under the record's name. The common records (gold, diamonds) are plain saveableDef
// records; their names are also the keys of the player's balances, so they are never saved as records.
#include "engine/store/kv_store.h"
#include "game/data/def.h"

namespace kolva {

class saveableDef : public def {
    KOLVA_RECORD(saveableDef)

public:
    // The key of the saved record: defName.
    const std::string& saveCode() const { return defName; }
    // Writes the saved properties under saveCode into the data save file (nothing for a plain record). When
    // the write fails, the properties go back to what the file holds and engine::store_write_error is thrown,
    // so nothing the player sees differs from the save.
    void save();
    // Reads the saved properties back when the save file holds saveCode; otherwise the table values stay.
    void load();

protected:
    // The saved properties of this kind of record: none for a plain one.
    virtual void writeSaved(engine::record& /*out*/) const {}
    virtual void readSaved(const engine::record& /*in*/) {}
    // The whole-number property name of in, or nothing when it is absent or of another type.
    static bool readInt(const engine::record& in, std::string_view name, int& out);

private:
    engine::record tableValues_; // the saved properties as the table gives them, before the file holds any
};

} // namespace kolva
