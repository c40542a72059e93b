#include "app/fees/FeeRules.h"

#include "app/core/MoneyPlaces.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/MoneyStorage.h"
#include "rtl/Currency.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace {

const char* const KeptWhenPaid[] = {"F_Bamount", "F_Eamount", "F_amount", "F_price", "F_totalPrice"};

// The difference of two readings in decimal: both taken to their four decimals.
double ReadingDifference(TField* current, TField* previous) {
    const Currency difference =
        Currency::FromDouble(current->AsFloat()) - Currency::FromDouble(previous->AsFloat());
    // The double nearest the decimal: one correctly rounded division of exact values.
    return static_cast<double>(difference.Value) / 10000.0;
}

} // namespace

bool FeeFieldKeptWhenPaid(const char* fieldName) {
    for (const char* name : KeptWhenPaid)
        if (SameText(name, fieldName)) return true;
    return false;
}

bool FeeRowPaid(const TDataSet* dataSet) {
    TField* paid = dataSet->FindField("F_JFflag");
    return paid && !paid->IsNull() && paid->AsBoolean();
}

void AttachFeeRules(TDataSet* dataSet) {
    TField* previous = dataSet->FindField("F_Bamount");
    TField* current = dataSet->FindField("F_Eamount");
    TField* amount = dataSet->FindField("F_amount");
    TField* price = dataSet->FindField("F_price");
    TField* total = dataSet->FindField("F_totalPrice");
    if (previous && current && amount) {
        const auto usage = [=](TField*) { amount->SetAsFloat(ReadingDifference(current, previous)); };
        previous->OnChange = usage;
        current->OnChange = usage;
    }
    if (amount && price && total) {
        const auto due = [=](TField*) {
            const Currency value = MoneyProduct(price->AsCurrency(), amount->AsFloat());
            // An amount due no money column holds is refused where it is worked out, as the
            // multiplication refuses one no Currency holds.
            if (!MoneyStorable(value)) throw EOverflow("Floating point overflow");
            total->SetAsCurrency(value);
        };
        amount->OnChange = due;
        price->OnChange = due;
    }
    if (total)
        total->OnChange = [total](TField*) {
            // Written again only when it is not at the places, so the second write ends the chain.
            if (total->IsNull()) return;
            const Currency due = total->AsCurrency();
            if (const Currency kept = RoundMoney(due); kept != due) total->SetAsCurrency(kept);
        };
    // The paid flag's field is looked up once here, not at every value a field is given.
    TField* paid = dataSet->FindField("F_JFflag");
    if (!paid) return;
    for (const char* name : KeptWhenPaid)
        if (TField* field = dataSet->FindField(name))
            field->OnValidate = [paid](TField*) {
                if (!paid->IsNull() && paid->AsBoolean()) Abort();
            };
}
