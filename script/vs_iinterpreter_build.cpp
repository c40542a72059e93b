/*
 * Turns the parsed element tree into script items: procedures, parameters, variables, constants
 * and expression trees. BuildProgram starts at the root, where BuildProgramElement declares
 * procedures before it builds the statements in order. Declarations lean on TypeCode for their
 * types and on BuildExpression for bounds, defaults and constants, which are evaluated during the
 * build itself. SetPos keeps FErrorPos moving along with the walk, so it has to be called before
 * whatever may fail. Error throws, and BuildProgram catches and copies the message, position and
 * unit into the script.
 */
#include "script/vs_iinterpreter_build.h"

#include "rtl/StrUtils.h"
#include "rtl/VariantArrayLimits.h"
#include "script/vs_idisp.h"
#include "script/vs_iilparser.h"
#include "script/vs_itools_script.h"
#include "script/vs_xml.h"

namespace {

// A class variable starts as 0, which MemberStep recognises as "no object". Types without a case
// of their own, variants among them, start as Null.
Variant InitialValue(TvsVarType Typ) {
    switch (Typ) {
    case fvtBool:
        return Variant(false);
    case fvtChar:
    case fvtString:
        return Variant(String());
    case fvtInt:
    case fvtFloat:
    case fvtClass:
        return Variant(0);
    default:
        return Null();
    }
}

// Every dimension's high bound at least its low bound less one: reversed bounds are the variant
// array's own error, not a size.
bool ArrayBoundsInOrder(const std::vector<int>& Bounds) {
    // Bounds holds low/high pairs, one after the other. {0, -1} passes as an empty dimension
    // because -1 is not below 0 - 1; {5, 3} fails because 3 is below 4. The Int64 casts keep "low
    // - 1" from overflowing at the smallest int.
    for (size_t k = 0; k + 1 < Bounds.size(); k += 2)
        if (Int64(Bounds[k + 1]) < Int64(Bounds[k]) - 1) return false;
    return true;
}

} // namespace

String TvsProgramBuilder::Quoted(const String& Name) {
    return "'" + Name + "'";
}

bool TvsProgramBuilder::Is(const TvsXMLItem& E, const char* Name) {
    return SameText(E.Name(), Name);
}

TvsProgramBuilder::TvsProgramBuilder(TvsILParser* Parser, TvsScript* Script)
    : FParser(Parser), FScript(Script) {
    // Without a parser (late-bound resolution) the defaults stay: FDeclareVars is true, so an
    // unknown name is an error and is not declared on the fly.
    if (Parser) {
        FDeclareVars = Parser->DeclareVars();
        FCaseBreaks =
            SameText(Parser->LanguageName(), "JScript") || SameText(Parser->LanguageName(), "D++Idezer");
    }
}

void TvsProgramBuilder::SetPos(const TvsXMLItem& Element) {
    // An element without a position leaves the previous one in force, so an error is then reported
    // at the last position met.
    String pos = Element.Prop("pos");
    if (!pos.empty()) FErrorPos = pos;
}

void TvsProgramBuilder::Error(const String& Message) {
    throw EvsScriptError(Message);
}

void TvsProgramBuilder::BuildProgram() {
    // The builder's state is reset first, so with-scopes or a unit name from an earlier build
    // cannot affect name lookup or error reports.
    FWithList.clear();
    FScript->ErrorUnitName.clear();
    FUnitName.clear();
    try {
        BuildProgramElement(*FParser->Intermediate().Root(), FScript);
        FScript->ErrorPosition.clear();
    } catch (const std::exception& e) {
        FScript->ErrorText = e.what();
        // An exception with an empty message is reported by its class name, so a failed build
        // still leaves some text.
        if (FScript->ErrorText.empty()) FScript->ErrorText = vsExceptionClassName(e);
        FScript->ErrorPosition = FErrorPos;
        FScript->ErrorUnitName = FUnitName;
    }
}

// --- program elements and declarations ----------------------------------------------------------------

void TvsProgramBuilder::BuildProgramElement(TvsXMLItem& Element, TvsScript* Script) {
    // TypeCode reads the type table of FCurrentProgram. The previous element is put back on both
    // the normal and the exception path, so an enclosing program element gets its own table again.
    TvsXMLItem* saved = FCurrentProgram;
    FCurrentProgram = &Element;
    try {
        // This pass comes before the statements so that a call may refer to a procedure declared
        // further down.
        DeclareProcedures(Element, Script);
        for (Integer i = 0; i < Element.Count(); ++i)
            BuildStatement(*Element.Items(i), Script, Script->RootStatement());
    } catch (...) {
        FCurrentProgram = saved;
        throw;
    }
    FCurrentProgram = saved;
}

void TvsProgramBuilder::DeclareProcedures(TvsXMLItem& Element, TvsScript* Script) {
    // Compound statements are searched recursively, but the bodies of procedures are not:
    // procedures nested in them are not declared by this pass.
    for (Integer i = 0; i < Element.Count(); ++i) {
        TvsXMLItem& child = *Element.Items(i);
        if (Is(child, "procedure") || Is(child, "function"))
            DeclareProcedure(child, Script);
        else if (Is(child, "compoundstmt"))
            DeclareProcedures(child, Script);
    }
}

void TvsProgramBuilder::DeclareProcedure(TvsXMLItem& Element, TvsScript* Script) {
    // A "procedure" has its name in the first child, while a "function" is searched for "name" and
    // "type". A function of type void is declared as a procedure, and one with no type returns a
    // variant.
    SetPos(Element);
    String name;
    String typeName;
    TvsVarType typ = fvtInt;
    bool isFunction = false;
    if (Is(Element, "procedure")) {
        if (Element.Count() > 0) name = Element.Items(0)->Prop("text");
    } else {
        isFunction = true;
        const Integer t = Element.Find("type");
        const Integer n = Element.Find("name");
        if (n >= 0) name = Element.Items(n)->Prop("text");
        if (t >= 0) {
            SetPos(*Element.Items(t));
            typeName = Element.Items(t)->Prop("text");
            if (SameText(typeName, "void")) {
                isFunction = false;
                typeName.clear();
            } else {
                typ = TypeCode(typeName, Script);
            }
        } else {
            typ = fvtVariant;
        }
    }
    // The type lookup may have moved the error position to the type, so it is set back to the
    // declaration before the duplicate check.
    SetPos(Element);
    if (Script->FindLocal(name)) Error(SIdRedeclared + Quoted(name));
    auto* proc = new TvsProcVariable(name, isFunction ? typ : fvtInt, typeName, Script, isFunction);
    proc->SetSourcePos(Element.Prop("pos"));
    proc->SetSourceUnit(FUnitName);
    Script->Add(name, proc);

    const Integer p = Element.Find("parameters");
    if (p < 0) return;
    TvsXMLItem& params = *Element.Items(p);
    bool varGroup = false;
    for (Integer i = 0; i < params.Count(); ++i) {
        TvsXMLItem& child = *params.Items(i);
        // The mark applies to the next "var" group only and reaches BuildVar through the element's
        // data value. For varparams, var(a, b), var(c), the parameters a and b are by reference
        // and c is not.
        if (Is(child, "varparams")) {
            varGroup = true;
        } else if (Is(child, "var")) {
            if (varGroup) child.SetData(1);
            BuildVar(child, Script, nullptr, proc);
            varGroup = false;
        }
    }
}

// One element can declare several names that share a type. With Proc they become its parameters,
// in its local script; otherwise they become variables of Script, and initializers are added to
// List as assignments.
void TvsProgramBuilder::BuildVar(TvsXMLItem& Element, TvsScript* Script, TvsStatement* List,
                                 TvsProcVariable* Proc) {
    SetPos(Element);
    const Integer typeIndex = Element.Find("type");
    String typeName = "Variant";
    if (typeIndex >= 0) {
        SetPos(*Element.Items(typeIndex));
        typeName = Element.Items(typeIndex)->Prop("text");
    }
    const bool typeFirst = typeIndex == 0;
    const bool typeAfter = typeIndex > 0;
    // TypeCode may replace typeName by the name it is mapped to, so the items created below carry
    // the mapped name.
    const TvsVarType baseTyp = TypeCode(typeName, Script);
    const bool groupVar = Element.Data() == 1;
    TvsScript* target = Proc ? Proc->LocalScript() : Script;
    bool nextIsVar = false;

    for (Integer i = 0; i < Element.Count(); ++i) {
        TvsXMLItem& n = *Element.Items(i);
        // Unlike the group mark, this one covers just the next identifier.
        if (Is(n, "varparam")) {
            nextIsVar = true;
            continue;
        }
        if (!Is(n, "ident")) continue;
        SetPos(n);
        const String name = n.Prop("text");
        if (target->FindLocal(name)) Error(SIdRedeclared + Quoted(name));
        const bool isVar = groupVar || nextIsVar;
        nextIsVar = false;

        TvsVarType typ = baseTyp;
        Variant value = InitialValue(typ);
        TvsArrayHelper* arrayHelper = nullptr;
        TvsXMLItem* init = nullptr;
        Integer end = Element.Count();
        // Decides which array and init elements belong to this name. With the type first, as in
        // type, a, init, b, the scan for a stops at b (index 3), so init is a's alone. With the
        // type after the names, as in a, b, type, init, each name scans to the end and both get
        // init.
        if (!typeAfter || typeFirst) {
            for (Integer j = i + 1; j < Element.Count(); ++j)
                if (Is(*Element.Items(j), "ident")) {
                    end = j;
                    break;
                }
        }
        for (Integer j = i + 1; j < end; ++j) {
            TvsXMLItem& a = *Element.Items(j);
            if (Is(a, "array")) {
                SetPos(a);
                std::vector<int> bounds;
                for (Integer k = 0; k < a.Count(); ++k) {
                    TvsXMLItem& dim = *a.Items(k);
                    if (!Is(dim, "dim")) continue;
                    // Two expressions give the low and high bound; a single one gives the element
                    // count, so 10 becomes 0..9. They are evaluated now, so the size is fixed at
                    // build time.
                    std::vector<Variant> values;
                    for (Integer m = 0; m < dim.Count() && values.size() < 2; ++m)
                        if (Is(*dim.Items(m), "expr"))
                            values.push_back(BuildExpression(*dim.Items(m), Script)->FetchValue());
                    if (values.size() == 2) {
                        bounds.push_back(values[0].AsInteger());
                        bounds.push_back(values[1].AsInteger());
                    } else if (values.size() == 1) {
                        bounds.push_back(0);
                        bounds.push_back(values[0].AsInteger() - 1);
                    }
                }
                // An array without usable dimensions gets one element, with index 0.
                if (bounds.empty()) bounds = {0, 0};
                std::size_t elements = 0;
                if (!VarArrayElementCount(bounds, elements) && ArrayBoundsInOrder(bounds)) {
                    // Building the bound expressions moved the error position, so it returns to
                    // the array before the error is raised.
                    SetPos(a);
                    Error(SArrayTooLarge);
                }
                value = VarArrayCreate(bounds, varVariant);
                // The element type stays in this helper, since typ becomes fvtArray just below.
                // Bounds come in pairs, so {1, 5, 0, 3} makes two dimensions.
                arrayHelper =
                    new TvsArrayHelper(String(), typeName, typ, static_cast<Integer>(bounds.size() / 2));
                Script->Add(String(), arrayHelper);
                typ = fvtArray;
            } else if (Is(a, "init")) {
                init = &a;
            }
        }

        if (Proc) {
            bool optional = false;
            if (init) {
                const Integer e = init->Find("expr");
                if (e >= 0) {
                    SetPos(*init->Items(e));
                    std::unique_ptr<TvsExpression> x = BuildExpression(*init->Items(e), Script);
                    // A temporary parameter serves as the target of the type check, before the
                    // real one exists. A default that does not fit is thus refused before anything
                    // is added to the procedure.
                    TvsParamItem probe(name, false, false, typeName, typ);
                    CheckTypes(&probe, x.get(), Script);
                    value = TvsVariable::Convert(x->FetchValue(), typ);
                    optional = true;
                }
            }
            auto* param = new TvsParamItem(name, isVar, optional, typeName, typ);
            // The default is stored both as the current value and as the one CheckArguments
            // supplies when a call leaves this argument out.
            param->Stored() = TvsValue(value);
            param->SetDefValue(value);
            param->SetRefItem(arrayHelper);
            param->SetSourcePos(n.Prop("pos"));
            param->SetSourceUnit(FUnitName);
            // The parameter is registered twice: in the procedure, where arguments are matched by
            // index, and in its local script, where the body finds it by name.
            Proc->Add(param);
            target->Add(name, param);
            continue;
        }

        TvsVariable* var = nullptr;
        if (arrayHelper)
            var = new TvsArrayVariable(name, typeName, value);
        else if (typ == fvtString || typ == fvtChar)
            var = new TvsStringVariable(name, typ, typeName);
        else
            var = new TvsVariable(name, typ, typeName);
        // Text variables take their value through SetText, and an array variable already received
        // its value in the constructor, so only the remaining kinds are stored directly.
        if (var->Kind() == TvsItemKind::ikStringVariable)
            static_cast<TvsStringVariable*>(var)->SetText(value.AsString());
        else if (!arrayHelper)
            var->Stored() = TvsValue(value);
        // NextStep indexes a typed array through this item; it is null for other variables.
        var->SetRefItem(arrayHelper);
        var->SetSourcePos(n.Prop("pos"));
        var->SetSourceUnit(FUnitName);
        var->SetOnGetVarValue(Script->OnGetVarValue);
        target->Add(name, var);

        // The initializer becomes a statement, so it runs with the list and not during the build.
        // The variable is already in the script, so its own name inside the initializer refers to
        // it.
        if (init && List) {
            const Integer e = init->Find("expr");
            if (e < 0) continue;
            auto stmt = std::make_unique<TvsAssignmentStmt>(Script, Element.Prop("pos"), FUnitName);
            auto d = std::make_unique<TvsDesignator>(Script);
            d->AddStep(var, n.Prop("pos"));
            // Finish may replace the designator with a faster kind, so the pointer is released
            // only afterwards.
            Finish(d);
            stmt->Designator = d.release();
            std::unique_ptr<TvsExpression> x = BuildExpression(*init->Items(e), Script);
            // BuildExpression leaves the position at an inner item; a type mismatch should point
            // to the start of the expression.
            SetPos(*init->Items(e));
            CheckTypes(stmt->Designator, x.get(), Script);
            stmt->Expression = x.release();
            stmt->SelectOperands();
            TvsStatement* s = stmt.release();
            List->Add(s);
            FScript->RecordStatementLine(FUnitName, s->SourcePos());
        }
    }
}

void TvsProgramBuilder::BuildConst(TvsXMLItem& Element, TvsScript* Script) {
    SetPos(Element);
    // The children are the name and then the expression; with fewer than two, nothing is declared.
    if (Element.Count() < 2) return;
    const String name = Element.Items(0)->Prop("text");
    if (Script->FindLocal(name)) Error(SIdRedeclared + Quoted(name));
    SetPos(*Element.Items(1));
    std::unique_ptr<TvsExpression> x = BuildExpression(*Element.Items(1), Script);
    // The value is computed once, during the build, and the constant takes its type from the
    // expression. The name is added last, so within its own expression it does not yet mean this
    // constant.
    const Variant value = x->FetchValue();
    TvsVariable* var = x->Typ() == fvtString || x->Typ() == fvtChar
                           ? new TvsStringVariable(name, x->Typ(), x->TypeName())
                           : new TvsVariable(name, x->Typ(), x->TypeName());
    var->StoreValue(value);
    var->SetReadOnly(true);
    var->SetSourcePos(Element.Prop("pos"));
    var->SetSourceUnit(FUnitName);
    Script->Add(name, var);
}

TvsCustomVariable* TvsProgramBuilder::FindOrDeclare(const String& Name, TvsScript* Script) {
    if (TvsCustomVariable* v = Script->Find(Name)) return v;
    if (FDeclareVars) Error(SIdUndeclared + Quoted(Name));
    auto* v = new TvsVariable(Name, fvtVariant, String());
    // The new variant goes into FScript even when the name is first used inside a procedure, so it
    // does not become a local of that procedure.
    FScript->Add(Name, v);
    return v;
}

// Looks the name up in the current program's types first and in the grammar's types only if that
// fails. TypeName is changed in place to the mapped name, which is not looked up in these tables a
// second time.
TvsVarType TvsProgramBuilder::TypeCode(String& TypeName, TvsScript* Script) {
    const TvsXMLItem* mapped = nullptr;
    if (FCurrentProgram) {
        const Integer t = FCurrentProgram->Find("types");
        if (t >= 0) {
            const TvsXMLItem* types = FCurrentProgram->Items(t);
            const Integer k = types->Find(TypeName);
            if (k >= 0) mapped = types->Items(k);
        }
    }
    if (!mapped && FParser && FParser->GrammarTypes()) {
        const Integer k = FParser->GrammarTypes()->Find(TypeName);
        if (k >= 0) mapped = FParser->GrammarTypes()->Items(k);
    }
    if (mapped) TypeName = mapped->Prop("type");
    const TvsVarType typ = TypeCodeOf(TypeName, Script);
    // A class type is accepted only if the script has a class registered under the final name.
    if (typ == fvtClass && !Script->LookupClass(TypeName)) Error(SUnknownType + Quoted(TypeName));
    return typ;
}

void TvsProgramBuilder::CheckTypes(const TvsCustomVariable* Var, const TvsCustomVariable* Expr,
                                   TvsScript* Script) {
    if (!AssignCompatible(Var, Expr, Script))
        Error(SIncompatibleTypes + ": '" + Var->TypeNameText() + "', '" + Expr->TypeNameText() + "'");
}

// --- statements --------------------------------------------------------------------------------------------

void TvsProgramBuilder::AddStatement(TvsStatement* List, TvsStatement* Stmt, TvsXMLItem& Element) {
    (void)Element;
    // The statement must already have its source position, because that is recorded here. The line
    // goes to FScript whichever script the statement belongs to.
    List->Add(Stmt);
    FScript->RecordStatementLine(FUnitName, Stmt->SourcePos());
}

void TvsProgramBuilder::BuildStatements(TvsXMLItem& Element, TvsScript* Script, TvsStatement* List) {
    for (Integer i = 0; i < Element.Count(); ++i)
        BuildStatement(*Element.Items(i), Script, List);
}

// --- expressions ------------------------------------------------------------------------------------------

std::unique_ptr<TvsExpression> TvsProgramBuilder::BuildExpression(const TvsXMLItem& Element,
                                                                  TvsScript* Script) {
    // Items are first appended in source order, and CompleteTree then finishes the expression.
    // Callers may evaluate the result straight away, as BuildConst does.
    auto x = std::make_unique<TvsExpression>(Script);
    x->SetSourcePos(Element.Prop("pos"));
    AppendExpressionItems(*x, Element, Script);
    if (FParser) {
        const TvsPoint p0 = ScriptPosToPoint(Element.Prop("pos"));
        const TvsPoint p1 = ScriptPosToPoint(Element.Prop("pos1"));
        const String& text = FParser->SourceText();
        const Integer a = FParser->Lexer().GetPlainPosition(p0.X, p0.Y);
        const Integer b = FParser->Lexer().GetPlainPosition(p1.X, p1.Y);
        // Plain positions count from 1 and the end is exclusive: a = 5 and b = 8 take the three
        // characters 5 to 7. An end of size + 1 is valid for an expression that reaches the end of
        // the text.
        if (a >= 1 && b >= a && static_cast<size_t>(b) <= text.size() + 1)
            x->SourceText = Trim(text.substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a)));
    }
    String errorPos, errorText;
    x->CompleteTree(errorPos, errorText);
    // CompleteTree reports a fault through these strings; a non-empty position is the sign of
    // failure and replaces the one from the walk.
    if (!errorPos.empty()) {
        FErrorPos = errorPos;
        Error(errorText);
    }
    return x;
}

void TvsProgramBuilder::AppendExpressionItems(TvsExpression& E, const TvsXMLItem& Element,
                                              TvsScript* Script) {
    for (Integer i = 0; i < Element.Count(); ++i) {
        const TvsXMLItem& c = *Element.Items(i);
        SetPos(c);
        E.CurrentPos = c.Prop("pos");
        if (Is(c, "op")) {
            const String text = LowerCase(c.Prop("text"));
            // An operator that ends the expression has no operand: the grammars record "Expression
            // expected" where one is missing, and an operator that still gets here is refused too.
            if (i == Element.Count() - 1 && text != ")") Error(SExpressionExpected);
            E.AppendOperator(text);
        } else if (Is(c, "number") || Is(c, "string")) {
            E.AppendConstant(ParseConstant(c.Prop("text")));
        } else if (Is(c, "dsgn")) {
            E.AppendDesignator(BuildDesignator(c, Script, bmNormal).release());
        } else if (Is(c, "set")) {
            E.AppendSet(BuildSet(c, Script));
        } else if (Is(c, "new")) {
            // The designator below "new" is built in constructor mode, which adds the class's
            // Create after the class name.
            if (c.Count() > 0)
                E.AppendDesignator(BuildDesignator(*c.Items(0), Script, bmConstructor).release());
        } else if (Is(c, "expr")) {
            // Nested items join the same expression without any bracket being added, so grouping
            // has to come from the bracket operators in the element list.
            AppendExpressionItems(E, c, Script);
        }
    }
}

TvsSetExpression* TvsProgramBuilder::BuildSet(const TvsXMLItem& Element, TvsScript* Script) {
    // Expressions and range marks are added in source order. A range adds only a mark and no
    // bounds, so its place among the expressions matters. The set stays in a unique_ptr until the
    // end, so an error in one of its expressions frees it.
    auto set = std::make_unique<TvsSetExpression>();
    for (Integer i = 0; i < Element.Count(); ++i) {
        const TvsXMLItem& c = *Element.Items(i);
        if (Is(c, "expr"))
            set->AddExpression(BuildExpression(c, Script).release());
        else if (Is(c, "range"))
            set->AddRangeMark();
    }
    return set.release();
}
