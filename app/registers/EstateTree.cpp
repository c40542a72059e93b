/*
 * Fills a two-level tree from the database and turns a chosen node back into SQL conditions.
 * BuildEstateTree reads the estate names with one statement, and AddEstateNode then runs one more
 * per estate for its buildings, both through FirstColumn. A failed reading is told where it
 * happens and travels up only as a bool. The node captions are the only keys kept, so
 * AddNodeCondition depends on them holding the stored names.
 */
#include "app/registers/EstateTree.h"

#include "app/registers/RegisterImages.h"

#include "app/core/DataDm.h"
#include "app/core/PubUnit.h"
#include "app/core/Vardessa.h"

#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "rtl/StrUtils.h"

#include <vector>

namespace {

// The first column's values; read false when the statement failed (told).
std::vector<String> FirstColumn(bool& read, const String& sql, const String& param = String(),
                                const String& value = String()) {
    TADOQuery query;
    query.SetConnection(dmData->ADOcnn());
    query.SQL()->SetText(sql);
    if (!param.empty()) query.Parameters()->ParamByName(param)->SetValue(value);
    std::vector<String> values;
    try {
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            values.push_back(query.Fields()[0]->AsString());
    } catch (const Exception& error) {
        // The flag is only ever lowered here, so the caller must start it at true. Values read
        // before the failure are still returned.
        read = false;
        TellFailure(OpenFailure, error);
    }
    return values;
}

} // namespace

TTreeView* NewEstateTreeView(TComponent* owner, TWinControl* parent, std::function<void()> onDoubleClick) {
    auto* tree = new TTreeView(owner);
    tree->SetName("tvTree");
    tree->SetParent(parent);
    tree->SetAlign(alLeft);
    tree->SetWidth(170);
    tree->SetReadOnly(true);
    tree->SetHideSelection(false);
    tree->OnDblClick = [onDoubleClick](TObject*) { onDoubleClick(); };
    return tree;
}

bool BuildEstateTree(TTreeView* tree) {
    tree->SetImages(ImageTree());
    tree->Items()->BeginUpdate();
    tree->Items()->Clear();
    // The loop below calls AddEstateNode before it tests read; the other way round, the first
    // failure would short-circuit and leave out the remaining estates.
    bool read = true;
    // XQNameScopeSQL is empty for an operator who sees every estate.
    for (const String& name : FirstColumn(read, "select F_name from T_XQinfo where F_name <> '' " +
                                                    XQNameScopeSQL + " group by F_name"))
        read = AddEstateNode(tree, name) && read;
    tree->Items()->EndUpdate();
    return read;
}

bool AddEstateNode(TTreeView* tree, const String& name) {
    TTreeNode* estate = tree->Items()->Add(nullptr, name);
    estate->SetImageIndex(tiEstate);
    estate->SetSelectedIndex(tiEstate);
    bool read = true;
    for (const String& building : FirstColumn(
             read,
             "select F_LDcode from T_FCinfo where F_XQname = :name and F_LDcode <> '' Group by F_LDcode ",
             "name", name)) {
        TTreeNode* node = tree->Items()->AddChild(estate, building);
        node->SetImageIndex(tiBuildingLeaf);
        node->SetSelectedIndex(tiBuildingLeaf);
    }
    return read;
}

void AddNodeCondition(TSqlStatement& statement, const TTreeNode* node) {
    if (!node) return;
    if (node->Level() == 0) {
        statement.Add("and F_XQname = :" + statement.NewParam(Trim(node->Text())) + " ");
        return;
    }
    // The same building code can stand under two estates, since codes are grouped per estate, so
    // the parent's name has to narrow the statement too.
    statement.Add("and F_XQname = :" + statement.NewParam(Trim(node->Parent()->Text())) + " ");
    statement.Add("and F_LDcode = :" + statement.NewParam(node->Text()) + " ");
}
