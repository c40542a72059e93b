// The estate the generation benchmarks generate for, on the file or on a server, and the fee
// ledger they generate in. The seed's statements are sent as written: both engines run them.
#pragma once

#include "app/RegisterSeed.h"
#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/fees/uFrmWYFYscgl.h"

#include "db/ADODB.h"
#include "db/DbEngine.h"
#include "gui/StdCtrls.h"

#include <memory>
#include <string>

constexpr int EstateHouses = 10000;
inline const String BenchEstate = "万家花园";

// The registers' seed and an estate of the houses, each with two earlier water readings.
inline void SeedGenerationEstate(int houses) {
    seed::SeedRegisters(dmData->ADOcnn(), 20);
    TDbEngine& db = dmData->ADOcnn()->Database();
    db.ExecuteSql("insert into T_XQinfo (F_code, F_name) values ('099', '" + BenchEstate + "')");
    db.ExecuteSql("with recursive n(i) as (select 0 union all select i + 1 from n where i < " +
                  std::to_string(houses - 1) +
                  ") insert into T_FCinfo (F_XQname, F_LDcode, F_code, F_FZname, F_buildArea, F_ZHnum, "
                  "F_curStatus) select '" + BenchEstate + "', (i / 200 + 1) || '号楼', 'W' || i, '业主' || i, "
                  "60 + (i % 500) * 0.05, i % 5 + 1, '已销售' from n");
    for (const char* end : {"2027-01-31", "2027-02-28"})
        db.ExecuteSql(String("insert into T_wyFYrec (F_mainID, F_XQname, F_FZcode, F_toDate, F_editDate, "
                             "F_Eamount, F_SFtype, F_SFname) select F_ID, F_XQname, F_code, '") +
                      end + "', '" + end + "', 1000 + (F_ID % 97) * 1.25, '按用量', '水费' from T_FCinfo "
                      "where F_XQname = '" + BenchEstate + "'");
}

// The fee ledger window, shown once the database is seeded (Open).
struct TGenerationLedger {
    std::unique_ptr<TfrmWYFYscgl> Ledger;

    void Open() {
        dmData->ReadDecimalPlaces(DecAmount, DecPrice, DecTotal);
        BuildDisplayFormats();
        OperName = "admin";
        Ledger = std::make_unique<TfrmWYFYscgl>(nullptr);
        frmWYFYscgl = Ledger.get();
        Ledger->SetBounds(0, 0, 1200, 700);
        Ledger->Show();
    }
    // The ledger on the method's first item (水费 or 物业费 of the seed).
    void Choose(int method) {
        Ledger->cbbListType->SetItemIndex(method);
        Ledger->SelectFeeType();
    }
    // The ledger is the program's ledger window while this side's benchmarks run.
    void MadeCurrent() { frmWYFYscgl = Ledger.get(); }
    // The generated period removed again.
    static void DropPeriod() {
        dmData->ADOcnn()->Database().ExecuteSql("delete from T_wyFYrec where F_toDate = '2027-03-31'");
    }
};
