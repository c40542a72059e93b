// What the two files of TCustomADODataSet share (ADODataSet.cpp reads a statement's rows,
// ADODataSetWrite.cpp writes records back): a value as a field holds it. Internal to platform/db.
#pragma once

#include "db/DbEngine.h"
#include "db/JetColumnKind.h"
#include "rtl/Variant.h"

namespace adodataset {

// Whether two values are the same as the database stores them (Null and Empty alike).
bool SameStored(const Variant& a, const Variant& b);
// A value as the field of that kind holds it, by how the engine holds it (TDbStatement::TStorage).
Variant ReadValue(const TDbStatement& st, int col, TJetColumnKind kind);

} // namespace adodataset
