// Multi-dimensional variant arrays. The elements are kept in one vector with the first index
// varying fastest, so changing the high bound of the last dimension keeps every element in place.
// Arrays are shared between copies of a Variant until one of them changes (copy on write), which
// gives the platform's copy-on-assign behaviour.
#include "rtl/VariantArrayLimits.h"
#include "rtl/VariantInternal.h"

namespace {

bool IsValidElementType(TVarType t) {
    if (VarTypeIsInteger(t)) return true;
    switch (t) {
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varDispatch:
    case varError:
    case varBoolean:
    case varVariant:
    case varUnknown:
        return true;
    default:
        return false;
    }
}

// The value a new element of the type starts with.
Variant ZeroOf(TVarType t) {
    switch (t) {
    case varVariant:
        return Variant();
    case varOleStr:
        return Variant(WideString());
    case varDispatch:
    case varUnknown:
        return VarAsType(Variant(IDispatchPtr()), t);
    case varError:
        return VarAsError(0);
    default:
        return VarAsType(Variant(0), t);
    }
}

const TVarArrayData& ArrayOf(const Variant& a) {
    if (!VarIsArray(a)) VarNotArrayError();
    return *VA::Array(a);
}

size_t Offset(const TVarArrayData& d, const std::vector<int>& indices) {
    if (indices.size() != d.Low.size()) VarBadIndexError();
    size_t offset = 0, stride = 1;
    for (size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] < d.Low[k] || indices[k] > d.High[k]) VarBadIndexError();
        offset += static_cast<size_t>(indices[k] - d.Low[k]) * stride;
        stride *= static_cast<size_t>(d.High[k] - d.Low[k] + 1);
    }
    return offset;
}

} // namespace

TVarArrayData& TVariantAccess::MutableArray(Variant& a) {
    if (!VarIsArray(a)) VarNotArrayError();
    auto& p = std::get<std::shared_ptr<TVarArrayData>>(a.FData);
    if (p.use_count() > 1) p = std::make_shared<TVarArrayData>(*p);
    return *p;
}

bool VarArrayElementCount(const std::vector<int>& bounds, std::size_t& Count) {
    if (bounds.empty() || bounds.size() % 2 != 0) return false;
    std::size_t count = 1;
    for (size_t k = 0; k < bounds.size(); k += 2) {
        const Int64 length = Int64(bounds[k + 1]) - bounds[k] + 1;
        if (length < 0) return false;
        // Checked before multiplying: the product of several dimensions may not fit a size_t.
        if (count > 0 && static_cast<std::size_t>(length) > VarArrayMaxElements / count) return false;
        count *= static_cast<std::size_t>(length);
    }
    Count = count;
    return true;
}

Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elemType) {
    if (bounds.empty() || bounds.size() % 2 != 0 || !IsValidElementType(elemType)) VarArrayCreateError();
    size_t count = 0;
    if (!VarArrayElementCount(bounds, count)) VarArrayCreateError();
    auto data = std::make_shared<TVarArrayData>();
    data->ElemType = elemType;
    for (size_t k = 0; k < bounds.size(); k += 2) {
        data->Low.push_back(bounds[k]);
        data->High.push_back(bounds[k + 1]);
    }
    data->Items.assign(count, ZeroOf(elemType));
    return Variant(TVarType(varArray | elemType), std::move(data));
}

Variant VarArrayOf(const std::vector<Variant>& values) {
    // The values are held already: no limit on their number.
    Variant a = VarArrayCreate({0, -1}, varVariant);
    TVarArrayData& d = VA::MutableArray(a);
    d.High[0] = static_cast<int>(values.size()) - 1;
    d.Items = values;
    return a;
}

int VarArrayDimCount(const Variant& a) {
    return VarIsArray(a) ? static_cast<int>(VA::Array(a)->Low.size()) : 0;
}

int VarArrayLowBound(const Variant& a, int dim) {
    const TVarArrayData& d = ArrayOf(a);
    if (dim < 1 || dim > static_cast<int>(d.Low.size())) VarBadIndexError();
    return d.Low[dim - 1];
}

int VarArrayHighBound(const Variant& a, int dim) {
    const TVarArrayData& d = ArrayOf(a);
    if (dim < 1 || dim > static_cast<int>(d.High.size())) VarBadIndexError();
    return d.High[dim - 1];
}

void VarArrayRedim(Variant& a, int highBound) {
    ArrayOf(a);
    TVarArrayData& d = VA::MutableArray(a);
    const size_t last = d.Low.size() - 1;
    if (Int64(highBound) < Int64(d.Low[last]) - 1) VarInvalidArgError();
    std::vector<int> bounds;
    for (size_t k = 0; k < d.Low.size(); ++k)
        bounds.insert(bounds.end(), {d.Low[k], k == last ? highBound : d.High[k]});
    size_t count = 0;
    if (!VarArrayElementCount(bounds, count)) VarArrayCreateError();
    d.High[last] = highBound;
    d.Items.resize(count, ZeroOf(d.ElemType));
}

Variant VarArrayGet(const Variant& a, const std::vector<int>& indices) {
    const TVarArrayData& d = ArrayOf(a);
    return d.Items[Offset(d, indices)];
}

void VarArrayPut(Variant& a, const Variant& value, const std::vector<int>& indices) {
    const TVarArrayData& shared = ArrayOf(a);
    const size_t offset = Offset(shared, indices);
    // Convert before detaching: a failed conversion leaves the array as it was.
    Variant element = shared.ElemType == varVariant ? value : VarAsType(value, shared.ElemType);
    VA::MutableArray(a).Items[offset] = std::move(element);
}
