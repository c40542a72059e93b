// Finding the aggregate calls of a page, accumulating rows and answering their values.
#include "report/vrAggregate.h"

#include "report/vrClass.h"
#include "report/vrClassObjects.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <cstring>

// Finds the aggregate calls in a page's memos, keeps one accumulator per call and answers its
// value when the call is evaluated. AddItemsOfPage walks the bands, AddItems cuts the expressions
// out of each memo's text, ScanExpression looks for calls in them and AddCall makes the item.
// While the report runs, AccumulateValue feeds items by their DataBand, whereas ResetBand and
// AggregateValue find them by their DisplayBand. Page footer items also have kept and held parts,
// which set aside the rows of a block until its page is settled. The items have to be collected
// before the first row is accumulated, or that row is missing from the totals.
TvrAggregateFunction vrAggregateFunctionOf(const String& Name) {
    const String n = UpperCase(Trim(Name));
    if (n == "SUM") return agSum;
    if (n == "AVG") return agAvg;
    if (n == "MIN") return agMin;
    if (n == "MAX") return agMax;
    return agCount;
}

namespace {

bool IsNullish(const Variant& v) {
    return VarIsNull(v) || VarIsEmpty(v);
}

// Booleans count as 0 and 1 in sums and comparisons.
Variant Numeric(const Variant& v) {
    if (VarType(v) == varBoolean) return Variant(v.AsBoolean() ? 1 : 0);
    return v;
}

// Word-breaking characters of expressions: control characters, blank and operators.
bool InSkipSet(unsigned char c) {
    // Digits are skipped here but do not end a word in InWordEnd, so a word cannot start with a
    // digit, yet "Sales2" stays whole. "(" is the reverse: it ends a word, and ScanExpression
    // handles it as a group of its own. strchr also finds the terminating zero, so a zero byte
    // belongs to both sets.
    return (c >= 1 && c <= 32) || std::strchr("!#$%&*+,-./=[]^|", c) != nullptr || (c >= '0' && c <= '9');
}
bool InWordEnd(unsigned char c) {
    return (c >= 1 && c <= 32) || std::strchr("!#$%&(*+,-./=[]^|", c) != nullptr;
}

// The index of the bracket closing the one at Open (nesting counted, quotes skipped), or npos.
size_t MatchingClose(const String& s, size_t Open, char OpenCh, char CloseCh) {
    // Open must be the index of an opening bracket, which takes depth to 1. For "SUM(a*(b+c))" and
    // Open 3, depth is 2 at index 6, 1 again at 10 and 0 at 11, which is returned. An unclosed
    // quote gives npos as well, since the brackets after it cannot be told from text.
    int depth = 0;
    for (size_t i = Open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t q = s.find(c, i + 1);
            if (q == String::npos) return String::npos;
            i = q;
        } else if (c == OpenCh) {
            ++depth;
        } else if (c == CloseCh) {
            if (--depth == 0) return i;
        }
    }
    return String::npos;
}

// The arguments of a call "NAME(a, b, c)", split at commas outside quotes and parentheses.
std::vector<String> SplitArguments(const String& Inner) {
    std::vector<String> args;
    String cur;
    int depth = 0;
    for (size_t i = 0; i < Inner.size(); ++i) {
        const char c = Inner[i];
        if (c == '"' || c == '\'') {
            const size_t q = Inner.find(c, i + 1);
            // An unclosed quote takes the rest of the text into the current argument. The quotes
            // themselves are copied too, because the argument is evaluated later as an expression.
            const size_t end = q == String::npos ? Inner.size() - 1 : q;
            cur += Inner.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            args.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // An empty argument list gives no arguments, but a trailing comma gives an empty last one:
    // "a," becomes "a" and "".
    if (!Trim(cur).empty() || !args.empty()) args.push_back(Trim(cur));
    return args;
}

// ScanExpression goes one deeper for each nested bracket as well as for each variable, so the
// limit covers both together: depth 16 is still scanned, 17 is not.
constexpr int vrMaxScanDepth = 16;

} // namespace

bool vrSplitAggregateCall(const String& Text, String& Name, std::vector<String>& Args) {
    const String s = Trim(Text);
    const size_t paren = s.find('(');
    // The test for a missing "(" comes first, so back() is not reached with an empty text.
    if (paren == String::npos || paren == 0 || s.back() != ')') return false;
    Name = UpperCase(s.substr(0, paren));
    if (!MatchText(Name, {"SUM", "MIN", "MAX", "AVG", "COUNT"})) return false;
    // The bracket that closes the call must be the last character. "SUM(a)+SUM(b)" also ends in
    // ")", but its first bracket closes at index 5 and not at 12, so it is refused. Name has been
    // overwritten by then and means nothing when the result is false.
    if (MatchingClose(s, paren, '(', ')') != s.size() - 1) return false;
    Args = SplitArguments(s.substr(paren + 1, s.size() - paren - 2));
    return true;
}

void TvrAggregateItem::Reset() {
    // A running total survives the resets of its band once it has counted a row; ResetAll gets
    // past this by switching Running off. The kept and held parts are left alone, so rows set
    // aside for the next page outlive the reset after a page footer.
    if (Running && Count != 0) return;
    Count = 0;
    Value = Null();
    ColumnValues.clear();
    ColumnCounts.clear();
}

void TvrAggregateItem::Combine(Variant& Into, const Variant& V) const {
    // The first value is taken over as it is, so a total starts from Null and not from 0;
    // otherwise MIN of 5 and 8 would come out as 0. MIN and MAX compare Booleans as numbers but
    // store the value itself. AVG adds up like SUM, and GetValue divides.
    if (IsNullish(Into)) {
        Into = V;
        return;
    }
    if (IsNullish(V)) return;
    switch (Function) {
    case agSum:
    case agAvg:
        Into = Numeric(Into) + Numeric(V);
        break;
    case agMin:
        if (Numeric(V) < Numeric(Into)) Into = V;
        break;
    case agMax:
        if (Numeric(V) > Numeric(Into)) Into = V;
        break;
    case agCount:
        break;
    }
}

void TvrAggregateItem::Accumulate(Integer VerticalColumn) {
    // Rows of an invisible band count only for calls with flag 1. An item without a data band
    // stays empty.
    if (!DataBand || (!DataBand->Visible() && !CountInvisible)) return;
    Variant v = Null();
    if (Function != agCount) {
        FReport->CurrentObjectName = MemoName;
        v = FReport->Calc(Expression);
        if (VarType(v) == varBoolean && v.AsBoolean()) v = 1;
    }
    // Null values stay out of the divisor of an average: 10, Null and 20 give count 2 and average
    // 15. COUNT evaluates nothing, so its v is Null, and it counts each row that gets here.
    const bool counts = !(Function == agAvg && IsNullish(v));
    if (VerticalColumn >= 1) {
        // Columns are used as indexes directly and slot 0 stays unused: column 3 needs a size of
        // 4. Both vectors grow together, because GetValue checks the size of one for both.
        const size_t need = static_cast<size_t>(VerticalColumn) + 1;
        if (ColumnValues.size() < need) {
            ColumnValues.resize(need, Null());
            ColumnCounts.resize(need, 0);
        }
        if (counts) ++ColumnCounts[VerticalColumn];
        Combine(ColumnValues[VerticalColumn], v);
    } else if (Keeping) {
        if (counts) ++KeptCount;
        Combine(KeptValue, v);
    } else {
        // The state before this row is saved for UndoLast. Rows that went to a column or to the
        // kept part save nothing.
        LastCount = Count;
        LastValue = Value;
        if (counts) ++Count;
        Combine(Value, v);
    }
}

void TvrAggregateItem::UndoLast() {
    // The saved state is a single step, so a second call in a row goes back no further.
    Count = LastCount;
    Value = LastValue;
}

void TvrAggregateItem::StartKeep() {
    // Only page footers need this: a kept block may move to the next page, and its rows must then
    // count in that page's footer. Until EndKeep, Accumulate puts them in the kept part. A second
    // StartKeep is ignored, so it does not lose what was kept.
    if (!IsPageFooter || Keeping) return;
    Keeping = true;
    KeptCount = HeldCount = 0;
    KeptValue = HeldValue = Null();
}

void TvrAggregateItem::EndKeep() {
    if (!IsPageFooter || !Keeping) return;
    Keeping = false;
    // The held part joins first, then the kept one, in the order the rows came. With a SUM of 100,
    // 20 held and 5 kept, the value becomes 125.
    ReleaseHeld();
    Count += KeptCount;
    Combine(Value, KeptValue);
}

void TvrAggregateItem::HoldKept() {
    if (!IsPageFooter || !Keeping) return;
    // Keeping stays on, so the rows of the inner block start from an empty kept part. With Count
    // 10 and 3 kept, 3 are then held; after two more rows ReleaseHeld makes Count 13, and the 2
    // wait for EndKeep.
    HeldCount += KeptCount;
    Combine(HeldValue, KeptValue);
    KeptCount = 0;
    KeptValue = Null();
}

void TvrAggregateItem::ReleaseHeld() {
    // Keeping is not tested, because EndKeep has switched it off before calling here. The held
    // part is emptied, so a second call adds nothing.
    if (!IsPageFooter) return;
    Count += HeldCount;
    Combine(Value, HeldValue);
    HeldCount = 0;
    HeldValue = Null();
}

Variant TvrAggregateItem::GetValue() const {
    Variant value = Value;
    Integer count = Count;
    // Once a column has been accumulated, the plain Value is no longer read; VColumn picks the
    // column, and one outside the range counts as empty.
    if (!ColumnValues.empty() || !ColumnCounts.empty()) {
        const bool inside = VColumn >= 0 && static_cast<size_t>(VColumn) < ColumnValues.size();
        value = inside ? ColumnValues[VColumn] : Null();
        count = inside ? ColumnCounts[VColumn] : 0;
    }
    Variant result;
    switch (Function) {
    case agAvg:
        result =
            count == 0 || IsNullish(value) ? Variant(Null()) : Variant(Numeric(value).AsDouble() / count);
        break;
    case agCount:
        result = count;
        break;
    default:
        result = value;
        break;
    }
    // An item without values answers 0 and not Null, for SUM, AVG, MIN and MAX alike.
    return IsNullish(result) ? Variant(0) : result;
}

// --- the list ---

void TvrAggregateList::AddBandChain(TvrBand* Band, TvrDataBand* DefaultBand) {
    for (TvrBand* b = Band; b; b = b->Child()) {
        for (TvrComponent* obj : b->Children())
            if (auto* memo = dynamic_cast<TvrCustomMemoView*>(obj)) AddItems(memo, DefaultBand);
        // Ends a chain whose last child is the starting band again, which would otherwise go round
        // for ever.
        if (b->Child() == Band) break;
    }
}

void TvrAggregateList::AddDataBandTree(TvrDataBand* Band) {
    // Each band is the default for calls in its own footers, so a call without a band name in a
    // detail's footer totals the detail's rows and not the master's.
    AddBandChain(Band->Footer, Band);
    if (Band->Group)
        for (TvrBand* header : Band->Group->NestedBands)
            AddBandChain(header->Footer, Band);
    if (Band->Vertical)
        for (TvrComponent* obj : Band->Children())
            if (auto* memo = dynamic_cast<TvrCustomMemoView*>(obj)) AddItems(memo, Band);
    for (TvrBand* detail : Band->NestedBands)
        if (auto* d = dynamic_cast<TvrDataBand*>(detail)) AddDataBandTree(d);
}

void TvrAggregateList::AddItemsOfPage(TvrReportPage* Page, const std::vector<TvrBand*>& Horizontal,
                                      const std::vector<TvrBand*>& Vertical) {
    for (const auto* list : {&Horizontal, &Vertical})
        for (TvrBand* b : *list)
            if (auto* d = dynamic_cast<TvrDataBand*>(b)) AddDataBandTree(d);
    // Page footer, column footer and report summary take the first horizontal data band as their
    // default, so without horizontal bands they are not searched. If the first band is no data
    // band the default is null, and only calls that name a band accumulate.
    if (Horizontal.empty()) return;
    auto* first = dynamic_cast<TvrDataBand*>(Horizontal.front());
    for (const meta::TClassInfo* cls :
         {&TvrPageFooter::StaticClassInfo(), &TvrColumnFooter::StaticClassInfo(),
          &TvrReportSummary::StaticClassInfo()})
        AddBandChain(Page->FindBand(*cls), first);
}

void TvrAggregateList::AddItems(TvrCustomMemoView* Memo, TvrDataBand* DefaultBand) {
    if (!Memo->AllowExpressions) return;
    const String delims = Memo->ExpressionDelimiters;
    const size_t comma = delims.find(',');
    if (comma == String::npos) return;
    // The delimiters are stored as one text parted by a comma: "[,]" gives "[" and "]".
    const String open = delims.substr(0, comma), close = delims.substr(comma + 1);
    if (open.empty() || close.empty()) return;
    String text;
    for (int i = 0; i < Memo->Memo()->Count(); ++i) {
        // The lines are joined before the search, so an expression may run over several lines of
        // the memo.
        if (i) text += "\r\n";
        text += WideToUtf8(Memo->Memo()->Strings(i));
    }
    size_t pos = 0;
    while ((pos = text.find(open, pos)) != String::npos) {
        String inner;
        Integer start = static_cast<Integer>(pos) + 1, endPos = start;
        ExtractBracketedText(text, open, close, inner, endPos, start);
        // No bracketed text was found here; stepping over the opening mark keeps the loop moving
        // forward.
        if (endPos <= start) {
            pos += open.size();
            continue;
        }
        ScanExpression(inner, Memo, DefaultBand, 0);
        pos = static_cast<size_t>(endPos);
    }
}

void TvrAggregateList::ScanExpression(const String& Text, TvrCustomMemoView* Memo, TvrDataBand* DefaultBand,
                                      int Depth) {
    // A variable naming itself through others would be scanned for ever.
    if (Depth > vrMaxScanDepth) return;
    const String s = Trim(Text);
    if (s.empty()) return;
    // A text that is a variable's name as a whole is replaced by the variable's value, since that
    // value may itself hold an aggregate call.
    const int var = FReport->Variables()->IndexOf(s);
    if (var >= 0) {
        const Variant v = FReport->Variables()->GetItem(var)->Value;
        if (!IsNullish(v)) ScanExpression(v.AsString(), Memo, DefaultBand, Depth + 1);
        return;
    }
    {
        TvrDataSet* ds = nullptr;
        String field;
        FReport->GetDatasetAndField(s, ds, field);
        if (ds && !field.empty()) return;
    }
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Only ASCII characters are tested, so the bytes of a UTF-8 letter are taken as part of a
        // word.
        if (c < 128 && InSkipSet(c)) {
            ++i;
        } else if (c == '"' || c == '\'') {
            const size_t q = s.find(static_cast<char>(c), i + 1);
            i = q == String::npos ? s.size() : q + 1;
        } else if (c == '(' || c == '<') {
            const char closeCh = c == '(' ? ')' : '>';
            const size_t end = MatchingClose(s, i, static_cast<char>(c), closeCh);
            // An unclosed bracket takes the rest of the text. This also covers "<" as a
            // comparison: in "a < SUM(b)" the part after the sign is scanned and the call is
            // found.
            const size_t stop = end == String::npos ? s.size() : end;
            ScanExpression(s.substr(i + 1, stop - i - 1), Memo, DefaultBand, Depth + 1);
            i = stop + 1;
        } else {
            size_t j = i;
            while (j < s.size()) {
                const unsigned char d = static_cast<unsigned char>(s[j]);
                if (d < 128 && InWordEnd(d)) break;
                ++j;
            }
            if (j == i) {
                ++i;
                continue;
            }
            const String word = s.substr(i, j - i);
            if (j < s.size() && s[j] == '(' &&
                MatchText(UpperCase(word), {"SUM", "MIN", "MAX", "AVG", "COUNT"})) {
                const size_t end = MatchingClose(s, j, '(', ')');
                // An unclosed call is passed on up to the end of the text, and AddCall drops it.
                // After a call the scan goes on behind its bracket, so an aggregate within the
                // arguments gets no item of its own.
                const size_t stop = end == String::npos ? s.size() - 1 : end;
                AddCall(s.substr(i, stop - i + 1), Memo, DefaultBand);
                i = stop + 1;
            } else {
                const int v = FReport->Variables()->IndexOf(word);
                if (v >= 0) ScanExpression(word, Memo, DefaultBand, Depth + 1);
                i = j;
            }
        }
    }
}

void TvrAggregateList::AddCall(const String& CallText, TvrCustomMemoView* Memo, TvrDataBand* DefaultBand) {
    auto item = std::make_unique<TvrAggregateItem>(FReport);
    const String call = Trim(CallText);
    String name;
    std::vector<String> args;
    if (!vrSplitAggregateCall(call, name, args)) return;
    item->Function = vrAggregateFunctionOf(name);
    auto arg = [&](size_t k) { return k < args.size() ? args[k] : String(); };
    String bandName, flags;
    // COUNT has no expression, so its arguments start one place earlier: COUNT(band, flags)
    // against SUM(expression, band, flags).
    if (item->Function == agCount) {
        bandName = arg(0);
        flags = arg(1);
    } else {
        item->Expression = arg(0);
        bandName = arg(1);
        flags = arg(2);
    }
    TvrDataBand* band =
        bandName.empty() ? nullptr : dynamic_cast<TvrDataBand*>(FReport->FindObject(bandName));
    // A name that is no data band of the report falls back to the default band, just like a
    // missing one.
    item->DataBand = band ? band : DefaultBand;
    const Integer f = flags.empty() ? 0 : StrToIntDef(flags, 0);
    // The flags are bits and can be combined: 3 counts invisible rows and keeps a running total. A
    // text that is no number counts as 0.
    item->CountInvisible = (f & 1) != 0;
    item->Running = (f & 2) != 0;
    item->MemoName = Memo->Name();
    item->CallText = call;
    auto* parent = dynamic_cast<TvrBand*>(Memo->Parent());
    item->DisplayBand = parent;
    if (parent && parent->Vertical) {
        // A cell that moved from a footer-like band into a vertical band shows in that footer.
        if (auto* home = dynamic_cast<TvrBand*>(Memo->SourceBand)) {
            const int kind = home->BandKindIndex();
            if (kind == 1 || kind == 3 || kind == 5 || kind == 13) item->DisplayBand = home;
        }
    }
    // Taken from the final DisplayBand, so a moved cell is judged by its home band. The keep and
    // hold methods do nothing for items without this mark.
    item->IsPageFooter = dynamic_cast<TvrPageFooter*>(item->DisplayBand) != nullptr;
    item->Reset();
    FItems.push_back(std::move(item));
}

void TvrAggregateList::AccumulateValue(TvrBand* DataBand, Integer VerticalColumn) {
    for (auto& item : FItems)
        if (item->DataBand == DataBand) item->Accumulate(VerticalColumn);
}

void TvrAggregateList::ResetBand(TvrBand* Band) {
    // Goes by the band that shows the value and not by the one that feeds it, so a group footer
    // can start anew while another footer over the same data band goes on adding.
    for (auto& item : FItems)
        if (item->DisplayBand == Band) item->Reset();
}

void TvrAggregateList::UndoLast(TvrBand* DataBand) {
    for (auto& item : FItems)
        if (item->DataBand == DataBand) item->UndoLast();
}

void TvrAggregateList::StartKeepAll() {
    for (auto& item : FItems)
        item->StartKeep();
}

void TvrAggregateList::EndKeepAll() {
    for (auto& item : FItems)
        item->EndKeep();
}

void TvrAggregateList::HoldKeptAll() {
    for (auto& item : FItems)
        item->HoldKept();
}

void TvrAggregateList::ReleaseHeldAll() {
    for (auto& item : FItems)
        item->ReleaseHeld();
}

void TvrAggregateList::ResetAll() {
    for (auto& item : FItems) {
        // Reset would leave a running total standing, so the mark is taken off for the call and
        // put back after it.
        const bool running = item->Running;
        item->Running = false;
        item->Reset();
        item->Running = running;
    }
}

Variant TvrAggregateList::AggregateValue(TvrBand* DisplayBand, Integer VerticalColumn, Integer Flags,
                                         TvrComponent* BandArgument, const String& ExpressionText,
                                         const String& FunctionName) {
    const TvrAggregateFunction fn = vrAggregateFunctionOf(FunctionName);
    const String expr = Trim(ExpressionText);
    for (auto& item : FItems) {
        // The call is found again by what AddCall stored, so the caller has to pass the same
        // function, expression and flags; for COUNT the expression must be empty. Without a
        // BandArgument the first match answers, whatever its data band.
        if (item->DisplayBand != DisplayBand || item->Function != fn) continue;
        if (!SameText(item->Expression, expr)) continue;
        if (BandArgument && item->DataBand != BandArgument) continue;
        if (item->CountInvisible != ((Flags & 1) != 0) || item->Running != ((Flags & 2) != 0)) continue;
        // GetValue reads the column from the item, so it has to be set first.
        item->VColumn = VerticalColumn;
        return item->GetValue();
    }
    // Null means that no item matches, unlike the 0 of an item that has no values yet.
    return Null();
}
