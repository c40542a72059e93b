/*
 * Turns settings of an ini object the caller supplies into folders, connection strings and a
 * backup decision, and writes back the picked folder and operator name. Nothing is cached, so each
 * read asks the ini object again.
 */
#include "app/core/AppConfig.h"

#include "db/ServerConnInfo.h"
#include "rtl/DateUtils.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

String ConfigFilePath() {
    return ProgramFolder() + ConfigFileName;
}

String DatabaseFolderFromDs(const String& ds) {
    const String trimmed = Trim(ds);
    if (trimmed.empty()) return ProgramFolder() + "data/";
    String folder = NormalizePath(trimmed);
    // Only a leading "/" counts as absolute: "db/x" becomes ProgramFolder() + "db/x/".
    if (folder[0] != '/') folder = ProgramFolder() + folder;
    return IncludeTrailingPathDelimiter(folder);
}

String ReadDatabaseFolder(TCustomIniFile& ini) {
    return DatabaseFolderFromDs(ini.ReadString(ConfigSection, "ds", String()));
}

String DsForPickedFile(const String& fileName) {
    // Expanding comes before the folder is cut off, so a bare file name still yields a full
    // folder.
    return IncludeTrailingPathDelimiter(ExtractFilePath(ExpandFileName(NormalizePath(fileName))));
}

void WriteDatabaseFolder(TCustomIniFile& ini, const String& folder) {
    ini.WriteString(ConfigSection, "ds", folder);
}

String ConnectionStringFor(const String& folder) {
    // The folder is joined as it stands and must end in a separator: "/srv/db" would give
    // "/srv/dbwuyegl.mdb". DatabaseFileIn adds the separator itself.
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder + DatabaseFileName +
           ";Persist Security Info=True;Jet OLEDB:Database Password=" + DatabasePassword;
}

String DatabaseFileIn(const String& folder) {
    return IncludeTrailingPathDelimiter(NormalizePath(folder)) + DatabaseFileName;
}

String ReadServer(TCustomIniFile& ini) {
    return Trim(ini.ReadString(ConfigSection, ServerKey, String()));
}

String ServerConnectionStringFor(const String& connInfo) {
    return ServerConnectionString(connInfo, DatabasePassword);
}

int ReadAutoBackupMode(TCustomIniFile& ini) {
    return ini.ReadInteger(ConfigSection, "ibak", 0);
}

bool AutoBackupDue(int mode, TDateTime today) {
    switch (mode) {
    case 1:
        return true;
    case 2:
        // DayOfTheWeek counts from Monday as 1 to Sunday as 7.
        return DayOfTheWeek(today) == 1;
    case 3:
        return DayOf(today) == 1;
    // Mode 0 and any value outside 1 to 3 mean no backup.
    default:
        return false;
    }
}

String ReadCurOperName(TCustomIniFile& ini) {
    return ini.ReadString("Config", "CurOperName", String());
}

void WriteCurOperName(TCustomIniFile& ini, const String& name) {
    ini.WriteString("Config", "CurOperName", name);
}
