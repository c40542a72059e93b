/*
 * Stores registry keys and values as sections and entries of one ini file. A TRegistry holds only
 * its root, the open path and two flags; reads load the file afresh, and changes go through
 * ChangeStorage, which loads, edits and saves under a folder lock. Names pass through EncodeName
 * and DecodeName, and strings through QuoteString and ParseValue, to survive the ini syntax. A key
 * must be open before values are read or written, while KeyExists and DeleteKey also work from the
 * root with none open.
 */
#include "rtl/Registry.h"

#include "rtl/FileUtils.h"
#include "rtl/IniDocument.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Guards only StorageOverride; changes to the storage file are covered by the folder lock in
// ChangeStorage.
std::mutex& StorageMutex() {
    static std::mutex m;
    return m;
}

String& StorageOverride() {
    static String file;
    return file;
}

String RootName(HKEY key) {
    switch (key) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG:
        return "HKEY_CURRENT_CONFIG";
    default:
        // Any other root still gets sections of its own, named by its decimal value: 5 gives
        // HKEY_5.
        return "HKEY_" + std::to_string(key);
    }
}

// "\"-separated path without empty parts.
String CleanPath(const String& path) {
    String r;
    for (const auto& part : SplitString(path, "\\")) {
        if (part.empty()) continue;
        if (!r.empty()) r += '\\';
        r += part;
    }
    return r;
}

// Value names in the file: characters the ini syntax would misread are written %XX; the
// default (unnamed) value is "@".
String EncodeName(const String& name) {
    if (name.empty()) return "@";
    String r;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Blanks and control characters are escaped only at the ends: " a b" is stored as "%20a
        // b".
        const bool edge = i == 0 || i + 1 == name.size();
        const bool first = i == 0;
        // The percent sign is escaped so that DecodeName cannot take a literal one for an escape:
        // "50%" is stored as "50%25". A value really named "@" becomes "%40", which keeps it apart
        // from the unnamed one.
        if (c == '%' || c == '=' || c == '\r' || c == '\n' ||
            (edge && static_cast<unsigned char>(c) <= ' ') ||
            (first && (c == ';' || c == '#' || c == '[' || (c == '@' && name.size() == 1)))) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            r += buf;
        } else {
            r += c;
        }
    }
    return r;
}

String DecodeName(const String& text) {
    if (text == "@") return String();
    String r;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more characters that both read as hex digits; a percent sign without
        // them stays literal, so a handwritten "5%" comes back unchanged.
        const int hi = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
        if (text[i] == '%' && hi >= 0 && lo >= 0) {
            r += static_cast<char>(hi * 16 + lo);
            i += 2;
            continue;
        }
        r += text[i];
    }
    return r;
}

// A string value: quoted, with backslash, quote and line breaks escaped, so it stays one line and
// keeps blanks at its ends.
String QuoteString(const String& s) {
    String r = "\"";
    for (char c : s) {
        if (c == '\r') {
            r += "\\r";
        } else if (c == '\n') {
            r += "\\n";
        } else {
            // Without escaping the backslash, a text holding a backslash and an n would be read
            // back as a line break.
            if (c == '"' || c == '\\') r += '\\';
            r += c;
        }
    }
    return r + "\"";
}

bool ParseValue(const String& raw, TRegDataType& type, String& text, Integer& number) {
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        text.clear();
        for (size_t i = 1; i + 1 < raw.size(); ++i) {
            char c = raw[i];
            // The bound keeps the closing quote from being taken as the escaped character.
            // Consuming both characters at once means an escaped backslash followed by n stays a
            // backslash and an n.
            if (c == '\\' && i + 2 < raw.size()) {
                c = raw[++i];
                if (c == 'r') c = '\r';
                if (c == 'n') c = '\n';
            }
            text += c;
        }
        type = TRegDataType::rdString;
        return true;
    }
    if (StartsText("dword:", raw)) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(raw.c_str() + 6, &end, 16);
        // The digits must run to the end of the text: "dword:2a" gives 42, while "dword:2x" falls
        // through and reads as a string.
        if (end && *end == '\0' && raw.size() > 6) {
            number = static_cast<Integer>(static_cast<std::uint32_t>(v));
            type = TRegDataType::rdInteger;
            return true;
        }
    }
    // Anything else (written by hand) reads as a string.
    text = raw;
    type = TRegDataType::rdString;
    return true;
}

TIniDocument LoadDocument(const String& file) {
    TIniDocument doc;
    std::string bytes;
    // A file that cannot be loaded leaves the document empty, so a missing registry looks like one
    // without keys.
    if (LoadFileBytes(file, bytes)) doc.LoadBytes(bytes);
    return doc;
}

// Runs one read-modify-write of the storage file under the folder's lock; change returns whether
// it changed the document. False when the file could not be written.
template <typename F> bool ChangeStorage(F&& change) {
    const String file = TRegistry::StorageFile();
    const String folder = ExtractFileDir(file);
    if (!ForceDirectories(folder)) return false;
    // Taken before the load, so that no other ChangeStorage call can save in between and have its
    // change overwritten.
    TFolderLock lock(folder);
    TIniDocument doc = LoadDocument(file);
    // An unchanged document counts as success and is not saved, so callers that must tell the
    // cases apart set a captured flag.
    if (!change(doc)) return true;
    return SaveFileAtomic(file, doc.SaveBytes());
}

} // namespace

String TRegistry::StorageFile() {
    {
        std::lock_guard<std::mutex> lock(StorageMutex());
        if (!StorageOverride().empty()) return StorageOverride();
    }
    return UserConfigFolder() + "registry.ini";
}

void TRegistry::SetStorageFile(const String& fileName) {
    std::lock_guard<std::mutex> lock(StorageMutex());
    StorageOverride() = fileName;
}

void TRegistry::SetRootKey(HKEY key) {
    // The open path belongs to its root, so a real change closes the key; setting the same root
    // again keeps it open.
    if (key == FRootKey) return;
    CloseKey();
    FRootKey = key;
}

String TRegistry::Section(const String& path) const {
    return path.empty() ? RootName(FRootKey) : RootName(FRootKey) + "\\" + path;
}

String TRegistry::ResolvePath(const String& key) const {
    const bool absolute = !key.empty() && key[0] == '\\';
    // With Software\x open, "y" gives Software\x\y, "\y" gives y, and an empty key gives
    // Software\x itself. With no key open, or only the root, the path starts at the root.
    if (absolute || !FOpen || FCurrentPath.empty()) return CleanPath(key);
    return CleanPath(FCurrentPath + "\\" + key);
}

bool TRegistry::KeyExistsIn(const TIniDocument& doc, const String& path) const {
    const String section = Section(path);
    if (path.empty() || doc.HasSection(section)) return true;
    // A key that only has sub-keys exists too.
    const String prefix = AnsiUpperCase(section + "\\");
    // The prefix ends in a separator, so Software\xy does not make Software\x exist.
    for (const auto& name : doc.SectionNames())
        if (AnsiUpperCase(name).compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

bool TRegistry::OpenKey(const String& key, bool canCreate) {
    const String path = ResolvePath(key);
    bool exists = KeyExistsIn(LoadDocument(StorageFile()), path);
    if (!exists) {
        if (!canCreate) return false;
        exists = ChangeStorage([&](TIniDocument& doc) {
            // Checked again under the lock, since another writer may have created the key after
            // the first look; the file is then left alone and the open still succeeds.
            if (KeyExistsIn(doc, path)) return false;
            doc.AddSection(Section(path));
            return true;
        });
        if (!exists) return false;
    }
    // Reached only on success, so a failed open leaves the previously open key in place.
    FCurrentPath = path;
    FOpen = true;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
    if (!OpenKey(key, false)) return false;
    // Set after OpenKey, which resets the flag.
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FOpen = false;
    FReadOnly = false;
}

bool TRegistry::KeyExists(const String& key) {
    return KeyExistsIn(LoadDocument(StorageFile()), ResolvePath(key));
}

bool TRegistry::HasSubKeys() {
    TStringList names;
    GetKeyNames(names);
    return names.Count() > 0;
}

bool TRegistry::DeleteKey(const String& key) {
    const String path = ResolvePath(key);
    if (path.empty()) return false;
    // Needed because ChangeStorage also returns true when there was nothing to delete.
    bool existed = false;
    const bool written = ChangeStorage([&](TIniDocument& doc) {
        if (!KeyExistsIn(doc, path)) return false;
        existed = true;
        const String section = Section(path);
        const String prefix = AnsiUpperCase(section + "\\");
        for (const auto& name : doc.SectionNames())
            if (AnsiSameText(name, section) || AnsiUpperCase(name).compare(0, prefix.size(), prefix) == 0)
                doc.EraseSection(name);
        return true;
    });
    // The open key goes when it was deleted itself or with a parent.
    const String upperCurrent = AnsiUpperCase(FCurrentPath + "\\");
    // Both sides end in a separator: deleting Software\x closes Software\x and Software\x\y but
    // not Software\xy.
    if (existed && written && FOpen &&
        upperCurrent.compare(0, path.size() + 1, AnsiUpperCase(path + "\\")) == 0)
        CloseKey();
    return existed && written;
}

void TRegistry::GetKeyNames(TStrings& strings) {
    strings.Clear();
    if (!FOpen) return;
    const String prefix = Section(FCurrentPath) + "\\";
    const String upperPrefix = AnsiUpperCase(prefix);
    // Sections are named by whole paths, so one child can turn up many times: with Software open,
    // Software\x\y and Software\x\z both yield x. The sorted list filters out the repeats.
    TStringList seen;
    seen.SetSorted(true);
    for (const auto& name : LoadDocument(StorageFile()).SectionNames()) {
        if (AnsiUpperCase(name).compare(0, upperPrefix.size(), upperPrefix) != 0) continue;
        // Matched in upper case but cut from the name as stored, so the child keeps its spelling.
        String child = name.substr(prefix.size());
        const auto sep = child.find('\\');
        if (sep != String::npos) child.erase(sep);
        if (child.empty() || seen.IndexOf(child) >= 0) continue;
        seen.Add(child);
        strings.Add(child);
    }
}

void TRegistry::GetValueNames(TStrings& strings) {
    strings.Clear();
    if (!FOpen) return;
    for (const auto& key : LoadDocument(StorageFile()).KeyNames(Section(FCurrentPath)))
        strings.Add(DecodeName(key));
}

bool TRegistry::ReadRaw(const String& name, String& raw) {
    if (!FOpen) return false;
    return LoadDocument(StorageFile()).Read(Section(FCurrentPath), EncodeName(name), raw);
}

bool TRegistry::ValueExists(const String& name) {
    String raw;
    return ReadRaw(name, raw);
}

TRegDataType TRegistry::GetDataType(const String& name) {
    String raw, text;
    Integer number = 0;
    // Stays rdUnknown when no key is open or the value is missing, since ParseValue reports either
    // a string or an integer.
    TRegDataType type = TRegDataType::rdUnknown;
    if (ReadRaw(name, raw)) ParseValue(raw, type, text, number);
    return type;
}

bool TRegistry::DeleteValue(const String& name) {
    if (!FOpen || FReadOnly) return false;
    bool existed = false;
    const bool written = ChangeStorage([&](TIniDocument& doc) {
        existed = doc.DeleteKey(Section(FCurrentPath), EncodeName(name));
        // An absent value thus leaves the file unwritten.
        return existed;
    });
    return existed && written;
}

String TRegistry::ReadString(const String& name) {
    String raw, text;
    if (!ReadRaw(name, raw)) return String();
    TRegDataType type;
    Integer number = 0;
    ParseValue(raw, type, text, number);
    if (type != TRegDataType::rdString) throw ERegistryException("Invalid data type for '" + name + "'");
    return text;
}

Integer TRegistry::ReadInteger(const String& name) {
    String raw, text;
    if (!ReadRaw(name, raw)) throw ERegistryException("Failed to get data for '" + name + "'");
    TRegDataType type;
    Integer number = 0;
    ParseValue(raw, type, text, number);
    if (type != TRegDataType::rdInteger) throw ERegistryException("Invalid data type for '" + name + "'");
    return number;
}

bool TRegistry::ReadBool(const String& name) {
    return ReadInteger(name) != 0;
}

void TRegistry::CheckWritable(const String& name) const {
    if (!FOpen || FReadOnly) throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteRaw(const String& name, const String& raw) {
    CheckWritable(name);
    bool same = false;
    bool written = ChangeStorage([&](TIniDocument& doc) {
        // A value written again as it stands leaves the file alone (no new file, no flush to disk).
        String old;
        same = doc.Read(Section(FCurrentPath), EncodeName(name), old) && old == raw;
        if (!same) doc.Write(Section(FCurrentPath), EncodeName(name), raw);
        return !same;
    });
    // Unwritten, it fails where writing it would have.
    if (written && same) written = CanSaveFileAtomic(StorageFile());
    if (!written) throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const String& name, const String& value) {
    WriteRaw(name, QuoteString(value));
}

void TRegistry::WriteInteger(const String& name, Integer value) {
    char buf[16];
    // A negative value is written as its 32-bit two's complement: -1 gives "dword:ffffffff", which
    // ParseValue turns back into -1. The prefix, eight digits and the terminating null take 15 of
    // the 16 bytes.
    std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    WriteRaw(name, buf);
}

void TRegistry::WriteBool(const String& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}
