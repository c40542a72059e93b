// The layouts the program ships (app/Qr), loaded and prepared over rows a test makes: a table for
// each data set of a layout, holding a text column for every field the layout names of it, and the
// report data set of that name over the table.
#pragma once

#include "../platform/db/DbFixture.h"

#include "report/vrClass.h"
#include "report/vrDBSet.h"
#include "rtl/Format.h"
#include "rtl/Variant.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <vector>

// The shipped layouts' files, in order of their names.
inline std::vector<std::filesystem::path> ShippedLayoutFiles() {
    std::vector<std::filesystem::path> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(String(ORV_SOURCE_DIR) + "/app/Qr"))
        if (entry.path().extension() == ".di3") layouts.push_back(entry.path());
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

inline String ReadLayoutFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fields a layout names of a data set ("vrDM"."F_code" as the layout file escapes it).
inline std::vector<String> LayoutFieldsOf(const String& layout, const String& dataSet) {
    std::set<String> names;
    const std::regex field(dataSet + R"(\.(?:&#34;|&quot;|")([^&"\]]+)(?:&#34;|&quot;|"))");
    for (std::sregex_iterator i(layout.begin(), layout.end(), field), end; i != end; ++i)
        names.insert((*i)[1].str());
    return {names.begin(), names.end()};
}

// Loads a layout into the report, to be prepared without dialogs or messages; false when the file
// does not load.
inline bool LoadShippedLayout(TvrReport& report, const std::filesystem::path& file) {
    if (!report.LoadFromFile(file.string())) return false;
    report.EngineOptions()->NewSilentMode = simSilent;
    report.EngineOptions()->HeadlessMode = true;
    report.PrintOptions()->ShowDialog = false;
    return true;
}

// Gives the names a window answers for its layout (a receipt's number, an operator, the period)
// the value "值" and the name.
inline void AnswerWindowNames(TvrReport& report) {
    report.OnGetValue = [&report](const String& name, Variant& value) {
        if (report.Variables()->IndexOf(name) < 0 && name.find_first_of(".\" (#") == String::npos)
            value = "值" + name;
    };
}

class ShippedLayoutTest : public DbTest {
protected:
    // The text of a field (by its place among the data set's fields) in a row (from 1).
    using TFieldText = std::function<String(size_t field, int row)>;

    // Table `table` holding `rows` rows of the fields, and the report data set `userName` over it.
    void MakeData(const String& table, const String& userName, const std::vector<String>& fields, int rows,
                  const TFieldText& text) {
        String columns = "F_row INTEGER";
        for (const String& f : fields)
            columns += ", [" + f + "] TEXT(255)";
        Run("CREATE TABLE " + table + " (" + columns + ")");
        Cnn->BeginTrans();
        for (int r = 1; r <= rows; ++r) {
            String names = "F_row", values = IntToStr(r);
            for (size_t k = 0; k < fields.size(); ++k) {
                names += ", [" + fields[k] + "]";
                String v = text(k, r);
                for (size_t at = v.find('\''); at != String::npos; at = v.find('\'', at + 2))
                    v.insert(at, "'");
                values += ", '" + v + "'";
            }
            Run("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")");
        }
        Cnn->CommitTrans();
        Queries.push_back(Query("SELECT * FROM " + table + " ORDER BY F_row"));
        auto* data = new TvrDBDataset(&Module);
        data->SetName(userName);
        data->SetUserName(userName);
        data->SetDataSet(Queries.back().get());
        DataSets.emplace_back(data);
    }
    // The data sets of a layout (its file's text): `rows` rows of vrDM and `details` of vrDD, in
    // tables named after `stem`; the data sets made before go.
    void MakeLayoutData(const String& layout, const String& stem, int rows, int details,
                        const TFieldText& text) {
        DataSets.clear();
        Queries.clear();
        MakeData("M" + stem, "vrDM", LayoutFieldsOf(layout, "vrDM"), rows, text);
        MakeData("D" + stem, "vrDD", LayoutFieldsOf(layout, "vrDD"), details, text);
    }
    void TearDown() override {
        DataSets.clear();
        Queries.clear();
        DbTest::TearDown();
    }
    TComponent Module{nullptr};
    std::vector<std::unique_ptr<TADOQuery>> Queries;
    std::vector<std::unique_ptr<TvrDBDataset>> DataSets;
};
