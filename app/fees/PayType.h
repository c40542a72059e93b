// Pay types of receipts as they are searched. The collection window offers and stores "现  金",
// the option table lists "现金" and the query windows' own lists "现    金": the blanks inside a
// pay type only space its characters out. Receipts already stored keep their pay type as it was
// written; a search leaves every blank (also a full-width one) out of both sides, so each of
// these spellings finds the others.
#pragma once

#include "rtl/Types.h"

struct TSqlStatement;

// The pay type without any blank.
String PayTypeKey(const String& payType);

// "and <field> contains <typed>" on the pay types with their blanks left out, the typed text
// matched as typed (no wildcards); nothing when the typed pay type holds nothing but blanks.
void AddPayTypeCondition(TSqlStatement& statement, const String& field, const String& typed);
