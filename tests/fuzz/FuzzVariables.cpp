// Variables files of the report library: load, save and load what was saved, which must give the
// same names and value texts, Null staying Null and an empty text staying a text.
#include "FuzzTarget.h"
#include "report/vrVariables.h"
#include "rtl/Streams.h"

#include <cstdlib>
#include <string>

ORV_FUZZ_TARGET(variables) {
    TvrVariables first;
    {
        TStringStream in(std::string(reinterpret_cast<const char*>(data), size));
        first.LoadFromStream(in);
    }
    TStringStream saved;
    first.SaveToStream(saved);
    TvrVariables again;
    TStringStream in(saved.DataString());
    again.LoadFromStream(in);
    if (again.Count() != first.Count()) std::abort();
    for (int i = 0; i < first.Count(); ++i) {
        const TvrVariable& a = *first.GetItem(i);
        const TvrVariable& b = *again.GetItem(i);
        if (a.Name != b.Name || VarIsNull(a.Value) != VarIsNull(b.Value) || VarToStr(a.Value) != VarToStr(b.Value))
            std::abort(); // what was written must read back
    }
    TStringList categories, names;
    again.GetCategoriesList(categories);
    for (int i = 0; i < categories.Count(); ++i)
        again.GetVariablesList(categories[i], names);
}
