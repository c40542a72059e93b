/*
 * Walks a language's grammar over a source text by recursive descent with backtracking and turns
 * what matches into an XML document. BuildIntermediate hands the program rule to Match, which
 * calls itself for nested grammar nodes and reads tokens through the lexer. Output gathers in
 * FLines, so a failed element can cut its lines off again and a matched one can put its opening
 * tag in front of them. An error recorded on the way makes the whole build fail unless a loop
 * forgives it. For a uses clause a nested parser compiles the unit, and its XML is spliced into
 * the same lines.
 */
#include "script/vs_iilparser.h"

#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"
#include "script/vs_iconst.h"
#include "script/vs_iilparser_grammar.h"
#include "script/vs_itools.h"

// Thrown where returning false would not do: a failed match only sends the walk on to the next
// alternative, while this leaves every nested Match at once. BuildIntermediate catches it and
// turns it into the error text.
struct TvsILParser::TAbort {
    String Message;
    String Position;
};

namespace {

// Counts the nesting of matches and ends the walk when it grows too deep for the stack.
class TDepthGuard {
public:
    // Holds a reference to the parser's own counter, so the destructor restores the depth on each
    // way out of Match, an exception included, and the next build starts from the same depth.
    explicit TDepthGuard(int& Depth) : FDepth(Depth) { ++FDepth; }
    ~TDepthGuard() { --FDepth; }
    // A copy would lower the counter a second time for one increment.
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};

// The value of attribute Name in one output line (a tag), decoded.
String LineAttribute(const String& Line, const String& Name) {
    // The leading space makes the key match a whole attribute name: a search for "pos" does not
    // stop at the tail of a longer name such as "xpos". The value runs to the next double quote,
    // so this relies on quotes inside a value having been escaped when the line was written.
    const String key = " " + Name + "=\"";
    const size_t at = Line.find(key);
    if (at == String::npos) return String();
    const size_t start = at + key.size();
    const size_t end = Line.find('"', start);
    return vsXMLUnescape(Line.substr(start, end == String::npos ? String::npos : end - start));
}

} // namespace

// Without a host the pointer goes to the parser's own default host, so the calls through FHost
// need no null test.
TvsILParser::TvsILParser(TvsILHost* Host) : FHost(Host ? Host : &FDefaultHost) {}

TvsILParser::~TvsILParser() = default;

const TvsXMLItem* TvsILParser::GrammarTypes() const {
    return FGrammar ? FGrammar->Types() : nullptr;
}

void TvsILParser::SelectLanguage(const String& Name) {
    // Fetched into a local first: when the name is unknown or the grammar is bad, this raises
    // before any member changes and the language selected earlier stays in force.
    std::shared_ptr<const TvsGrammar> grammar = TvsGrammar::ForText(GetLanguageGrammar(Name));
    FGrammar = std::move(grammar);
    FLanguageName = Name;
    ApplyLanguage();
}

void TvsILParser::ApplyLanguage() {
    // Clears what the previous language set, since a grammar names only the keys it needs.
    FLexer.SetDefaults();
    FDeclareVars = true;
    for (const String& word : FGrammar->Keywords())
        FLexer.Keywords().Add(word);
    // On-off keys act on one value only: "skipeol" with "1" or "casesensitive" with "0" changes
    // nothing and leaves the default. Keys not listed here are ignored.
    for (const auto& [key, value] : FGrammar->Keys()) {
        if (key == "commentline1")
            FLexer.CommentLine1 = value;
        else if (key == "commentline2")
            FLexer.CommentLine2 = value;
        else if (key == "commentblock1")
            FLexer.SetCommentBlock1(value);
        else if (key == "commentblock2")
            FLexer.SetCommentBlock2(value);
        else if (key == "stringquotes")
            FLexer.StringQuotes = value;
        else if (key == "hexsequence")
            FLexer.HexSequence = value;
        else if (key == "skipchar")
            FLexer.SkipChar = value;
        else if (key == "identchars")
            FLexer.SetIdentChars(value);
        else if (key == "specstrchar" && value == "1")
            FLexer.SpecStrChar = true;
        else if (key == "casesensitive" && value == "1")
            FLexer.CaseSensitive = true;
        else if (key == "skipeol" && value == "0")
            FLexer.SkipEOL = false;
        else if (key == "declarevars" && value == "0")
            FDeclareVars = false;
    }
    if (FHost->ExtendedIdentifiers())
        for (int c = 128; c < 256; ++c)
            FLexer.AddIdentChar(static_cast<unsigned char>(c));
}

// --- the walk --------------------------------------------------------------------------------------

bool TvsILParser::BuildIntermediate(const String& Text) {
    FLines.clear();
    FErrorText.clear();
    FErrorPosition.clear();
    FErrorUnitName.clear();
    FTermFlag = false;
    FErrorSerial = 0;
    // Emptied before the walk, so a build that fails does not leave the previous program's
    // elements behind.
    FIntermediate.Root()->Clear();
    FLexer.LoadText(Text);
    bool matched = false;
    try {
        if (!FGrammar) throw TAbort{Format(SLangNotFound, {String()}), "1:1"};
        Integer start = 1;
        if (!Text.empty() && Text[0] == '#') {
            // Lexer positions count from 1 while String indexes count from 0, so 2 is the
            // character after the "#".
            FLexer.SetPosition(2);
            if (SameText(FLexer.GetIdent(), "language")) {
                const Integer nameStart = FLexer.Position();
                const size_t cr = Text.find('\r', static_cast<size_t>(nameStart - 1));
                const String name = Trim(
                    Text.substr(static_cast<size_t>(nameStart - 1),
                                cr == String::npos ? String::npos : cr - static_cast<size_t>(nameStart - 1)));
                FLexer.SetPosition(nameStart);
                FLexer.SkipSpaces();
                const String namePosition = FLexer.GetXYPosition();
                try {
                    SelectLanguage(name);
                } catch (const Exception& e) {
                    // Rethrown with the position of the name, which the outer handler for
                    // Exception could not know; it would report wherever the lexer stands.
                    throw TAbort{e.Message(), namePosition};
                }
                // The 0-based index of CR plus 3 is the 1-based position after CR LF. In
                // "#language X" the CR has index 11, so the text starts at 14. Without a CR the
                // start lies past the end, and the script counts as empty.
                start = cr == String::npos ? FLexer.Size() + 1 : static_cast<Integer>(cr) + 3;
            }
        }
        FLexer.SetPosition(start);
        const TvsGrammarNode* program = FGrammar->Program();
        if (!program) throw TAbort{SInvalidLanguage, FLexer.GetXYPosition()};
        if (HoldsNoCode()) {
            // A script of blanks and comments only is an empty program in every language (a
            // cleared script, a report that has none): nothing to run, nothing to call.
            matched = true;
        } else {
            // HoldsNoCode has moved the lexer over leading blanks, comments and line ends, so the
            // real walk goes back to the start.
            FLexer.SetPosition(start);
            matched = Match(*program);
        }
        if (matched && FErrorText.empty()) FinishDocument();
    } catch (const TAbort& abort) {
        SetError(abort.Message, abort.Position, FUnitName);
    } catch (const Exception& e) {
        SetError(e.Message(), FLexer.GetXYPosition(), FUnitName);
    }
    FLines.clear();
    // The error text is tested again because FinishDocument may have raised after the match
    // succeeded.
    return matched && FErrorText.empty();
}

bool TvsILParser::HoldsNoCode() {
    // Line ends too, in the languages whose lexer keeps them as tokens.
    while (FLexer.GetEOL()) {
    }
    FLexer.SkipSpaces();
    return FLexer.Position() > FLexer.Size();
}

void TvsILParser::FinishDocument() {
    String text = "<?xml version=\"1.0\"?>\r\n<program>\r\n";
    for (const String& line : FLines) {
        text += line;
        text += "\r\n";
    }
    text += "</program>";
    FIntermediate.LoadFromString(text);
    // The type map travels with the program as the last child of the root, so it must be added
    // after the load that fills the root.
    FIntermediate.Root()->Add()->Assign(FGrammar->Types());
}

bool TvsILParser::TokenMatches(const TvsGrammarNode& E, const String& Token) const {
    // An empty token means that the lexer found nothing of the wanted kind. It fails even where
    // the grammar gives no text, which otherwise accepts any token of that kind.
    if (Token.empty()) return false;
    if (E.Text.empty()) return true;
    return FLexer.CaseSensitive ? Token == E.Text : SameText(Token, E.Text);
}

// Matches one grammar node at the lexer's position. When it returns false the lexer is back where
// it stood on entry; switches and loops rely on this to try the next alternative without restoring
// anything themselves.
bool TvsILParser::Match(const TvsGrammarNode& E) {
    TDepthGuard guard(FDepth);
    if (FDepth > vsMaxGrammarDepth) throw TAbort{STooDeep, FLexer.GetXYPosition()};
    const Integer P0 = FLexer.Position();
    // Lines from this index on were emitted by this node and are the ones Wrap encloses or drops.
    size_t C0 = FLines.size();

    switch (E.Kind) {
    case TvsGrammarNode::gkSwitch:
    case TvsGrammarNode::gkOptionalSwitch:
        if (E.Children.empty()) return true;
        // The first alternative that matches wins, so their order in the grammar decides between
        // alternatives that begin alike.
        for (const TvsGrammarNode* child : E.Children)
            if (Match(*child)) return true;
        if (E.Kind == TvsGrammarNode::gkOptionalSwitch) return true;
        RecordError(E, P0);
        return false;
    case TvsGrammarNode::gkOptional:
        for (const TvsGrammarNode* child : E.Children)
            if (!Match(*child)) {
                FLexer.SetPosition(P0);
                break;
            }
        return true;
    case TvsGrammarNode::gkLoop:
    case TvsGrammarNode::gkOptionalLoop:
        return MatchLoop(E, P0);
    default:
        break;
    }

    bool ok = true;
    String token;
    if (E.Kind == TvsGrammarNode::gkReference) {
        if (!E.Target) throw TAbort{SInvalidLanguage, StartPosition(P0)};
        ok = Match(*E.Target);
    } else if (E.IsToken()) {
        ok = ReadToken(E, token);
    }

    const bool isRule = E.Kind == TvsGrammarNode::gkRule;
    if (ok) {
        // A token or reference is wrapped before its children are matched, so the children's lines
        // follow the closing tag as siblings. A rule is wrapped further down, after its children,
        // and so encloses them.
        if (!isRule && !E.Node.empty()) Wrap(E, true, P0, C0);
        if (!E.Add.empty()) EmitLeaf(E.Add, E.HasAddText ? E.AddText : token);
        for (const TvsGrammarNode* child : E.Children)
            if (!Match(*child)) {
                ok = false;
                break;
            }
    } else if (E.IsToken() || E.Kind == TvsGrammarNode::gkReference) {
        // Only a failure of the node's own token or reference is recorded here; a child that
        // failed has already had the chance to record its own error.
        RecordError(E, P0);
    }
    if (!ok) FLexer.SetPosition(P0);
    if (!E.Node.empty() && (isRule || !ok)) Wrap(E, ok, P0, C0);
    return ok;
}

bool TvsILParser::ReadToken(const TvsGrammarNode& E, String& Token) {
    switch (E.Kind) {
    case TvsGrammarNode::gkChar:
        // With NoSkip a blank is itself a character to be matched.
        if (!E.NoSkip) FLexer.SkipSpaces();
        Token = FLexer.GetChar();
        return TokenMatches(E, Token);
    case TvsGrammarNode::gkKeyword:
        Token = FLexer.GetKeyword();
        return TokenMatches(E, Token);
    case TvsGrammarNode::gkIdent:
        Token = FLexer.GetIdent();
        return TokenMatches(E, Token);
    case TvsGrammarNode::gkNumber:
        Token = FLexer.GetNumber();
        return TokenMatches(E, Token);
    case TvsGrammarNode::gkString:
        Token = FLexer.GetString();
        return TokenMatches(E, Token);
    case TvsGrammarNode::gkFrString: {
        // The bracketed text becomes a call of the host function Get with the text as a string.
        Token = FLexer.GetBracketText();
        const String pos = " pos=\"" + FLexer.GetXYPosition() + "\"";
        FLines.push_back("<dsgn" + pos + ">");
        FLines.push_back("<node text=\"Get\"" + pos + "/>");
        FLines.push_back("<expr" + pos + ">");
        FLines.push_back("<string text=\"" + vsXMLEscape("'" + Token + "'") + "\"" + pos + "/>");
        FLines.push_back("</expr>");
        FLines.push_back("</dsgn>");
        return !Token.empty();
    }
    case TvsGrammarNode::gkEOL:
        // Token stays empty here, so an "add" on such a node emits an empty text unless the
        // grammar supplies one.
        return FLexer.GetEOL();
    default:
        return true;
    }
}

// Repeats the children until a pass fails, the separator in E.Text is missing, or a pass consumes
// nothing. For "a, b" with the separator ",", pass one takes "a" and the comma, pass two takes
// "b", finds no comma and ends the loop after "b".
bool TvsILParser::MatchLoop(const TvsGrammarNode& E, Integer P0) {
    // Errors are numbered by a running count. If it is 3 on entry, an error recorded inside gets 4
    // or more and may be forgiven, while an older one has at most 3 and stays.
    const unsigned serialAtEntry = FErrorCount;
    int passes = 0;
    bool passOk = false;
    Integer passEnd = P0;
    for (;;) {
        ++passes;
        const Integer passStart = FLexer.Position();
        passOk = true;
        for (const TvsGrammarNode* child : E.Children)
            if (!Match(*child)) {
                passOk = false;
                break;
            }
        passEnd = FLexer.Position();
        if (!passOk) break;
        if (!E.Text.empty()) {
            FLexer.SkipSpaces();
            if (!TokenMatches(E, FLexer.GetChar())) {
                FLexer.SetPosition(passEnd);
                break;
            }
        }
        // A pass that matched without moving the lexer would match the same way forever.
        if (FLexer.Position() == passStart) break;
    }
    bool ok;
    // The count includes the pass that failed, so more than one means that the first pass
    // succeeded, which is enough for the loop to match.
    if (passes > 1) {
        ok = true;
        // Forgive an error recorded inside this loop (never one recorded before it began).
        if ((E.Forgive || FTermFlag) && !FErrorText.empty() && FErrorSerial > serialAtEntry) {
            FErrorText.clear();
            FErrorPosition.clear();
            FErrorUnitName.clear();
        }
        FLexer.SetPosition(passEnd);
    } else {
        ok = passOk;
    }
    if (!ok) {
        FLexer.SetPosition(P0);
        if (E.Kind == TvsGrammarNode::gkOptionalLoop) ok = true;
    }
    return ok;
}

// Finds the first character after the blanks at P0, so an element's position points at its text
// and not at the space before it. The lexer is put back, which lets callers use this in mid-match.
String TvsILParser::StartPosition(Integer P0) {
    const Integer saved = FLexer.Position();
    FLexer.SetPosition(P0);
    FLexer.SkipSpaces();
    String position = FLexer.GetXYPosition();
    FLexer.SetPosition(saved);
    return position;
}

void TvsILParser::Wrap(const TvsGrammarNode& E, bool Success, Integer P0, size_t& C0) {
    if (E.Node == "uses") {
        LoadUnits(C0);
        return;
    }
    if (!Success) {
        // Drops everything the failed node and its children emitted, so an abandoned alternative
        // leaves no trace in the output.
        FLines.resize(C0);
        return;
    }
    String open = "<" + E.Node + " pos=\"" + StartPosition(P0) + "\"";
    if (E.Node == "expr") open += " pos1=\"" + FLexer.GetXYPosition() + "\"";
    open += ">";
    // The opening tag goes in front of lines already emitted, because only now is it known that
    // the node matched.
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(C0), open);
    FLines.push_back("</" + E.Node + ">");
}

void TvsILParser::EmitLeaf(const String& Name, const String& Text) {
    FLines.push_back("<" + Name + " text=\"" + vsXMLEscape(Text) + "\" pos=\"" + FLexer.GetXYPosition() +
                     "\"/>");
}

// Keeps the first error until it is cleared. It stays even if another alternative matches later,
// and then the build still fails, unless an enclosing loop forgives it.
void TvsILParser::RecordError(const TvsGrammarNode& E, Integer P0) {
    // An "err" naming no entry of the error list records nothing.
    if (!E.HasErr || !FErrorText.empty() || E.ErrMessage.empty()) return;
    FErrorText = E.ErrMessage;
    FErrorPosition = StartPosition(P0);
    FErrorUnitName = FUnitName;
    // Lets any enclosing loop that got past its first pass forgive this error, even one without
    // Forgive of its own.
    FTermFlag = E.Term;
    FErrorSerial = ++FErrorCount;
}

// Unlike RecordError, replaces an error already recorded.
void TvsILParser::SetError(const String& Message, const String& Position, const String& UnitName) {
    FErrorText = Message;
    FErrorPosition = Position;
    FErrorUnitName = UnitName;
    FTermFlag = false;
    FErrorSerial = ++FErrorCount;
}

// --- units -------------------------------------------------------------------------------------------

void TvsILParser::LoadUnits(size_t C0) {
    // The unit names are the string leaves the uses clause emitted; taken from the last to the
    // first, so the units stand in the reverse order of the clause.
    while (FLines.size() > C0) {
        const String line = FLines.back();
        FLines.pop_back();
        String name = LineAttribute(line, "text");
        // The leaf text still has its quotes: 'Tools' becomes Tools.
        name = name.size() >= 2 ? name.substr(1, name.size() - 2) : String();
        String intermediate;
        // False means the unit was read before, so a second mention adds no element.
        if (!LoadUnit(name, LineAttribute(line, "pos"), intermediate)) continue;
        const String lines[3] = {"<uses unit=\"" + vsXMLEscape(name) + "\">", intermediate, "</uses>"};
        FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(C0), std::begin(lines), std::end(lines));
        // Moves past the three lines just inserted, so the loop takes only the remaining name
        // leaves and ends when none is left.
        C0 += 3;
    }
}

bool TvsILParser::LoadUnit(const String& Name, const String& Position, String& Intermediate) {
    for (const String& read : FUnitsRead)
        if (SameText(read, Name)) return false;
    // Entered before the unit is compiled, so units that use each other in a circle end here
    // instead of nesting without limit.
    FUnitsRead.push_back(Name);

    // The unit's lines, each followed by CR LF, as the script's own text is compiled.
    TStringList lines;
    try {
        String text;
        if (FHost->GetUnitText(Name, text))
            lines.SetText(text);
        else
            lines.LoadFromFile(UnitFileName(Name));
    } catch (const Exception& e) {
        SetError(e.Message(), Position, FUnitName);
        // The recorded error already fails the build; the walk goes on to the other units.
        return true;
    }
    if (lines.Count() == 0) return true;

    // On the heap: units that use units nest these calls.
    auto nestedParser = std::make_unique<TvsILParser>(FHost);
    TvsILParser& nested = *nestedParser;
    // A nested unit takes as much stack as a dozen matches: count it so.
    nested.FDepth = FDepth + 12;
    nested.FUnitName = Name;
    // The unit starts in the language of the text that uses it, but may switch with its own
    // language line.
    nested.FGrammar = FGrammar;
    nested.FLanguageName = FLanguageName;
    nested.ApplyLanguage();
    // The nested parser skips units already read out here, and on success its longer list comes
    // back, so a unit shared by two others is compiled once.
    nested.FUnitsRead = FUnitsRead;
    if (nested.BuildIntermediate(lines.Text())) {
        FUnitsRead = nested.FUnitsRead;
        Intermediate = nested.FIntermediate.SaveToString();
        // An XML declaration may stand only at the start of a document, and this text is put
        // inside another one. The 2 covers the "?>" itself.
        const size_t declEnd = Intermediate.find("?>");
        if (declEnd != String::npos) Intermediate.erase(0, declEnd + 2);
    } else if (!nested.FErrorText.empty()) {
        // The position counts within the unit's own text, so it is passed on together with the
        // unit's name.
        SetError(nested.FErrorText, nested.FErrorPosition, nested.FErrorUnitName);
    }
    return true;
}

String TvsILParser::UnitFileName(const String& Name) const {
    // The first folder under which the file exists; the last folder when there is none. An empty
    // folder stands for the bare name.
    String fileName = Name;
    // With no folders at all the loop does not run and the bare name is returned.
    for (const String& folder : FHost->IncludeFolders()) {
        fileName = folder.empty() ? Name : IncludeTrailingPathDelimiter(folder) + Name;
        if (FileExists(fileName)) break;
    }
    return fileName;
}
