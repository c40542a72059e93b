// The designer fixture with a second data set "vrDD" that lists three fields ("Zeta", "Alpha",
// "Mid") and may be told to fail after some of them, a stand-in designer, data trees made over
// the report, and a registry of the test's own.
#pragma once

#include "../../TempDir.h"
#include "DesignerFixture.h"
#include "StandInDesigner.h"
#include "report/designer/vrDataTree.h"
#include "report/vrClassReport.h"
#include "rtl/Registry.h"

#include <memory>
#include <set>

class TFieldListDataSet : public TvrDataSet {
public:
    explicit TFieldListDataSet(TComponent* owner) : TvrDataSet(owner) {}
    int FailAfter = -1;
    void GetFieldList(TStrings& list) override {
        list.Clear();
        for (const char* name : {"Zeta", "Alpha", "Mid"}) {
            if (list.Count() == FailAfter) throw Exception("cannot list");
            list.Add(name);
        }
    }
};

class DataTreeTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        Houses->Open();
        TRegistry::SetStorageFile(Dir.File("registry.ini"));
        LastCollapsedDataSets = "";
        vrDD = new TFieldListDataSet(&Module);
        vrDD->SetName("vrDD");
        Report->Datasets()->Add(vrDD);
        Designer = std::make_unique<TStandInDesigner>(Report.get());
    }
    void TearDown() override {
        Trees.clear();
        Designer.reset();
        LastCollapsedDataSets = "";
        TRegistry::SetStorageFile("");
        DesignerTest::TearDown();
    }
    // A filled tree; owned by the designer when given, else by the test.
    TvrDataTreeForm* NewTree(TComponent* owner = nullptr) {
        auto* tree = new TvrDataTreeForm(owner);
        if (!owner) Trees.emplace_back(tree);
        tree->SetReport(Report.get());
        tree->UpdateItems();
        return tree;
    }

    // A variable category and variables in it.
    void AddCategory(const String& category, std::initializer_list<const char*> names) {
        Report->Variables()->Add()->Name = " " + category;
        for (const char* name : names)
            Report->Variables()->AddVariable(category, name, 1);
    }

    TempDir Dir;
    TFieldListDataSet* vrDD = nullptr;
    std::unique_ptr<TStandInDesigner> Designer;
    std::vector<std::unique_ptr<TvrDataTreeForm>> Trees;
};
