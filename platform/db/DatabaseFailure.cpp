/*
 * Finds an error's cause by casting across to TCarriedFailure, which is no std::exception itself,
 * and lists server stations one per line, without a final line break.
 */
#include "db/DatabaseFailure.h"

#include "db/DB.h"

TDatabaseFailure DatabaseFailureOf(const std::exception& error) {
    const auto* carried = dynamic_cast<const TCarriedFailure*>(&error);
    return carried ? carried->Failure() : TDatabaseFailure::Other;
}

String ServerStationLines(const std::vector<TServerStation>& stations) {
    String lines;
    for (const TServerStation& s : stations)
        lines += (lines.empty() ? "" : "\n") + s.Name + " (" + s.Role + ", " +
                 (s.Address.empty() ? String("local socket") : s.Address) + ")";
    return lines;
}
