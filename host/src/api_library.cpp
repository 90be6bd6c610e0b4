// Library parts of the stand-in host: records, details, default parameters, sections, search,
// unique-identifier tests and the object settings dialog, answered from host_model::library.
#include "api_library.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "GS/memory.h"
#include "host/elements.h"
#include "host/project.h"

namespace vqhost
{
stored_parameter stored_parameter::number(const std::string& name, std::int32_t type, double value)
{
    stored_parameter p;
    p.name = name;
    p.type = type;
    p.numbers = {value};
    return p;
}

stored_parameter stored_parameter::text(const std::string& name, const std::u16string& value)
{
    stored_parameter p;
    p.name = name;
    p.type = HOST_PARAM_TYPE_STRING;
    p.strings = {value};
    return p;
}

stored_parameter stored_parameter::number_array(const std::string& name, std::int32_t type, std::int32_t dim1,
                                                std::int32_t dim2, std::vector<double> values)
{
    stored_parameter p;
    p.name = name;
    p.type = type;
    p.modifier = HOST_PARAM_ARRAY;
    p.dim1 = dim1;
    p.dim2 = dim2;
    p.numbers = std::move(values);
    // Leaves one value per cell: a 2 by 3 array given four values gets two zeros at the end, and
    // surplus values are cut off. A negative dimension counts as 0 and leaves no cells.
    p.numbers.resize(static_cast<std::size_t>(std::max(0, dim1) * std::max(0, dim2)));
    return p;
}

stored_parameter stored_parameter::text_array(const std::string& name, std::int32_t dim1, std::int32_t dim2,
                                              std::vector<std::u16string> values)
{
    stored_parameter p;
    p.name = name;
    p.type = HOST_PARAM_TYPE_STRING;
    p.modifier = HOST_PARAM_ARRAY;
    p.dim1 = dim1;
    p.dim2 = dim2;
    p.strings = std::move(values);
    p.strings.resize(static_cast<std::size_t>(std::max(0, dim1) * std::max(0, dim2)));
    return p;
}

std::int32_t library_model::add(library_part part)
{
    parts.push_back(std::move(part));
    // The size after the push is the new part's index as at() takes it, counted from 1: the first
    // part added gets 1.
    return static_cast<std::int32_t>(parts.size());
}

// Index 0, negative indexes and those past the end give null, which callers have to test for. The
// pointer goes into the parts vector, so a later add() may invalidate it.
library_part* library_model::at(std::int32_t index)
{
    if (index < 1 || static_cast<std::size_t>(index) > parts.size())
        return nullptr;
    return &parts[static_cast<std::size_t>(index) - 1];
}

library_part* library_model::find_by_id(const std::string& own_id)
{
    // Without the test for an empty id, a lookup with no id would return the first part that has
    // none. The whole identifier must match, not just its main GUID.
    for (library_part& p : parts)
        if (!own_id.empty() && p.own_id == own_id)
            return &p;
    return nullptr;
}

namespace
{
// Anything but an array is one cell. Each dimension is widened before the multiplication, so with
// a 64-bit size_t 100000 by 100000 gives 10000000000 instead of overflowing 32 bits. The writers
// and readers below share this count and so agree on how many cells follow.
std::size_t cell_count(const stored_parameter& p)
{
    if (p.modifier != HOST_PARAM_ARRAY)
        return 1;
    return static_cast<std::size_t>(std::max(0, p.dim1)) * static_cast<std::size_t>(std::max(0, p.dim2));
}

// The record of a parameter; an array's value handle is made here and belongs to the caller.
bool fill_record(const stored_parameter& p, host_libpart_param& record)
{
    record = host_libpart_param{};
    record.type_id = p.type;
    record.modifier = p.modifier;
    // Copying one byte less than the field holds keeps the last zero from the clearing above, so a
    // long name is cut but still terminated.
    std::strncpy(record.name, p.name.c_str(), sizeof record.name - 1);
    if (p.modifier == HOST_PARAM_SINGLE)
    {
        if (p.is_string())
        {
            const std::u16string text = p.strings.empty() ? std::u16string() : p.strings[0];
            const std::size_t n = std::min<std::size_t>(text.size(), 255);
            std::copy_n(text.data(), n, record.value.text);
        }
        else
            record.value.real = p.numbers.empty() ? 0.0 : p.numbers[0];
        return true;
    }
    if (p.modifier != HOST_PARAM_ARRAY)
        return true;
    record.dim1 = p.dim1;
    record.dim2 = p.dim2;
    const std::size_t n = cell_count(p);
    // The size is summed first and the cells written second, so both passes must treat a missing
    // cell alike: as an empty text or as 0.0. Texts lie back to back, each with its terminator:
    // "ab" and an empty text take 6 + 2 = 8 bytes.
    std::size_t bytes = 0;
    if (p.is_string())
        for (std::size_t i = 0; i < n; ++i)
            bytes += ((i < p.strings.size() ? p.strings[i].size() : 0) + 1) * sizeof(char16_t);
    else
        bytes = n * sizeof(double);
    GSHandle h = BMAllocateHandle(static_cast<std::int64_t>(bytes), ALLOCATE_CLEAR, 0);
    if (h == nullptr)
        return false;
    char* out = *h;
    for (std::size_t i = 0; i < n; ++i)
        if (p.is_string())
        {
            const std::u16string text = i < p.strings.size() ? p.strings[i] : std::u16string();
            std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
            out += (text.size() + 1) * sizeof(char16_t);
        }
        else
        {
            const double v = i < p.numbers.size() ? p.numbers[i] : 0.0;
            std::memcpy(out, &v, sizeof v);
            out += sizeof v;
        }
    record.value.array = h;
    return true;
}

// The fewest bytes one cell of the parameter takes in its array's data: a number's eight, a
// text's terminator.
std::size_t smallest_cell(const stored_parameter& p)
{
    return p.is_string() ? sizeof(char16_t) : sizeof(double);
}

// True when `available` bytes can hold the cells the array's dimensions count. Checked before any
// cell is made, so that counts nobody's data back never ask for their memory.
bool cells_fit(const stored_parameter& p, std::size_t available)
{
    if (p.modifier != HOST_PARAM_ARRAY)
        return true;
    if (p.dim1 < 0 || p.dim2 < 0)
        return false;
    // Dividing the available bytes avoids the overflow that multiplying the count could cause.
    // Twelve numbers in 95 bytes fail, since 95 / 8 is 11, and in 96 bytes they pass. For texts
    // this is only a lower bound, as any character adds to the terminator.
    return cell_count(p) <= available / smallest_cell(p);
}

// The parameter of a record; false for an array whose dimensions count more cells than its
// handle holds.
bool from_record(const host_libpart_param& record, stored_parameter& p)
{
    p = stored_parameter{};
    p.name.assign(record.name, strnlen(record.name, sizeof record.name));
    p.type = record.type_id;
    p.modifier = record.modifier;
    if (record.modifier == HOST_PARAM_SINGLE)
    {
        if (p.is_string())
        {
            const char16_t* t = record.value.text;
            p.strings = {std::u16string(t, std::find(t, t + 256, u'\0'))};
        }
        else
            p.numbers = {record.value.real};
        return true;
    }
    if (record.modifier != HOST_PARAM_ARRAY)
        return true;
    p.dim1 = record.dim1;
    p.dim2 = record.dim2;
    const GSConstHandle h = record.value.array;
    // A null handle or a negative size counts as zero bytes. cells_fit then accepts only an array
    // without cells, so the loop below does not run while data is null.
    const std::int64_t size = h != nullptr ? BMGetHandleSize(h) : 0;
    if (!cells_fit(p, size > 0 ? static_cast<std::size_t>(size) : 0))
        return false;
    const std::size_t n = cell_count(p);
    const char* data = size > 0 ? *h : nullptr;
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (p.is_string())
        {
            std::u16string text;
            // Reads one text up to its terminator. When the bytes run out sooner the text ends
            // there and the cells after it become empty, so the number of strings still matches
            // the dimensions.
            while (at + sizeof(char16_t) <= static_cast<std::size_t>(size))
            {
                char16_t c;
                std::memcpy(&c, data + at, sizeof c);
                at += sizeof c;
                if (c == 0)
                    break;
                text += c;
            }
            p.strings.push_back(text);
        }
        else
        {
            double v = 0.0;
            if (at + sizeof v <= static_cast<std::size_t>(size))
                std::memcpy(&v, data + at, sizeof v);
            at += sizeof v;
            p.numbers.push_back(v);
        }
    return true;
}

void copy_wide(char16_t* field, const std::u16string& text)
{
    // The field must have room for 256 characters. The last one stays zero, so at most 255
    // characters of the text are kept.
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    std::fill_n(field, 256, u'\0');
    std::copy_n(text.data(), n, field);
}

std::u16string wide_field(const char16_t* field)
{
    return std::u16string(field, std::find(field, field + 256, u'\0'));
}

std::string narrow_field(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// The index is passed in because the record needs the part's position in the library, counted from
// 1. The location is handed out as a plain pointer that the part still holds, so the receiver must
// not release it.
host_libpart make_record(const library_part& p, std::int32_t index)
{
    host_libpart r{};
    r.type_id = p.type;
    r.index = index;
    copy_wide(r.doc_name, p.name);
    copy_wide(r.file_name, p.file_name);
    r.location = p.location.get();
    std::strncpy(r.own_unique_id, p.own_id.c_str(), sizeof r.own_unique_id - 1);
    std::strncpy(r.parent_unique_id, p.parent_id.c_str(), sizeof r.parent_unique_id - 1);
    return r;
}

bool equal_ignoring_case(const std::u16string& a, const std::u16string& b)
{
    // Only ASCII letters are folded, since std::tolower takes values that fit an unsigned char.
    // "Door" matches "DOOR", but an accented capital does not match its small letter.
    auto fold = [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::tolower(c)) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// The main GUID of a unique identifier: its first braced GUID.
std::string main_guid(const std::string& id)
{
    // A braced GUID takes 38 characters: 32 digits, 4 hyphens and 2 braces. The braces are not
    // looked for; the first 38 characters are taken, or the whole of a shorter identifier.
    return id.substr(0, std::min<std::size_t>(id.size(), 38));
}

// The PARD section's bytes: the sizes, the count, then each record followed by its array values.
std::string parameter_section_bytes(const std::vector<stored_parameter>& parameters, double a, double b)
{
    std::string out;
    auto put = [&out](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
    put(&a, sizeof a);
    put(&b, sizeof b);
    const auto count = static_cast<std::int32_t>(parameters.size());
    put(&count, sizeof count);
    for (const stored_parameter& p : parameters)
    {
        stored_parameter copy = p;
        host_libpart_param record{};
        // Treated as a single value, an array's record holds its first cell instead of a handle,
        // whose address would mean nothing in stored bytes. fill_record then allocates nothing and
        // cannot fail. The real modifier and the dimensions are put back afterwards, because the
        // reader needs them to find the cells.
        copy.modifier = p.modifier == HOST_PARAM_ARRAY ? HOST_PARAM_SINGLE : p.modifier; // no handle inside
        fill_record(copy, record);
        record.modifier = p.modifier;
        record.dim1 = p.dim1;
        record.dim2 = p.dim2;
        put(&record, sizeof record);
        if (p.modifier != HOST_PARAM_ARRAY)
            continue;
        for (std::size_t i = 0; i < cell_count(p); ++i)
            if (p.is_string())
            {
                const std::u16string t = i < p.strings.size() ? p.strings[i] : std::u16string();
                put(t.c_str(), (t.size() + 1) * sizeof(char16_t));
            }
            else
            {
                const double v = i < p.numbers.size() ? p.numbers[i] : 0.0;
                put(&v, sizeof v);
            }
    }
    return out;
}

// Reads what parameter_section_bytes wrote; false for bytes of another shape.
bool read_parameter_section(const std::string& bytes, std::vector<stored_parameter>& parameters, double& a,
                            double& b)
{
    std::size_t at = 0;
    // Copies the next n bytes and moves on, or returns false without moving. As each parameter
    // needs a whole record, a count larger than the data ends the loop at the first missing
    // record.
    auto get = [&](void* p, std::size_t n)
    {
        if (at + n > bytes.size())
            return false;
        std::memcpy(p, bytes.data() + at, n);
        at += n;
        return true;
    };
    std::int32_t count = 0;
    if (!get(&a, sizeof a) || !get(&b, sizeof b) || !get(&count, sizeof count) || count < 0)
        return false;
    parameters.clear();
    for (std::int32_t k = 0; k < count; ++k)
    {
        host_libpart_param record{};
        if (!get(&record, sizeof record))
            return false;
        const std::int16_t modifier = record.modifier;
        // from_record would take the value of an array record for a handle, while here it holds
        // the first cell. Reading it as a single value avoids that; afterwards the modifier is
        // restored, the one value is dropped and the cells are read from the bytes that follow.
        if (modifier == HOST_PARAM_ARRAY)
            record.modifier = HOST_PARAM_SINGLE;
        stored_parameter p;
        (void)from_record(record, p); // a single value always reads
        p.modifier = modifier;
        if (modifier == HOST_PARAM_ARRAY)
        {
            p.dim1 = record.dim1;
            p.dim2 = record.dim2;
            if (!cells_fit(p, bytes.size() - at))
                return false;
            p.numbers.clear();
            p.strings.clear();
            for (std::size_t i = 0; i < cell_count(p); ++i)
                if (p.is_string())
                {
                    std::u16string t;
                    char16_t c = 0;
                    // Running out of bytes ends a text just as its terminator does, whereas a
                    // number cut short below refuses the whole section.
                    while (get(&c, sizeof c) && c != 0)
                        t += c;
                    p.strings.push_back(t);
                }
                else
                {
                    double v = 0.0;
                    if (!get(&v, sizeof v))
                        return false;
                    p.numbers.push_back(v);
                }
        }
        else
        {
            p.dim1 = 0;
            p.dim2 = 0;
        }
        parameters.push_back(p);
    }
    return true;
}

// The caller owns the new handle. Null means that the allocation failed, not that the bytes were
// empty.
GSHandle handle_of(const std::string& bytes)
{
    GSHandle h = BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), ALLOCATE_CLEAR, 0);
    if (h != nullptr && !bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

std::string bytes_of(GSConstHandle h)
{
    const std::int64_t size = h != nullptr ? BMGetHandleSize(h) : 0;
    return size > 0 ? std::string(*h, static_cast<std::size_t>(size)) : std::string();
}

library_model& lib()
{
    return model().library;
}

// The element database opens a library part's default parameters ('OPAR' of index 0) through
// these hooks, and hands a changed list back.
bool defaults_of(std::int32_t index, stored_memo& params);
void defaults_changed(std::int32_t index, const stored_memo& params);

// Initialising this constant is what installs the two hooks. It happens during static
// initialisation, so elements() must already work at that stage.
const bool hooks_installed = []
{
    elements().libpart_defaults = &defaults_of;
    elements().libpart_defaults_changed = &defaults_changed;
    return true;
}();

// The handle is only a step between two forms: the parameters are packed into it, store_memo takes
// over the contents and dispose_memo releases it. An unknown index or a part marked
// params_unreadable gives false and leaves params unchanged.
bool defaults_of(std::int32_t index, stored_memo& params)
{
    const library_part* part = lib().at(index);
    if (part == nullptr || part->params_unreadable)
        return false;
    host_element_memo memo{};
    memo.handles[HOST_MEMO_PARAMS] = make_parameter_handle(part->parameters);
    if (memo.handles[HOST_MEMO_PARAMS] == nullptr)
        return false;
    params = store_memo(memo);
    dispose_memo(memo);
    return true;
}

void defaults_changed(std::int32_t index, const stored_memo& params)
{
    library_part* part = lib().at(index);
    host_element_memo memo{};
    if (part == nullptr || fill_memo(params, memo) != NoError)
        return;
    // Read into a separate list, so that a handle whose arrays do not fit leaves the part's
    // parameters as they were. The part's a and b are not changed on this path.
    std::vector<stored_parameter> read;
    if (read_parameter_handle(memo.handles[HOST_MEMO_PARAMS], read))
        part->parameters = std::move(read);
    dispose_memo(memo);
}
} // namespace

GSHandle make_parameter_handle(const std::vector<stored_parameter>& parameters)
{
    GSHandle h = BMAllocateHandle(static_cast<std::int64_t>(parameters.size() * sizeof(host_libpart_param)),
                                  ALLOCATE_CLEAR, 0);
    if (h == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        host_libpart_param record{};
        if (!fill_record(parameters[i], record))
        {
            // The outer handle was allocated zeroed, so records not yet written carry no array
            // handle, and this releases just the arrays made for the earlier parameters.
            dispose_parameter_handle(&h);
            return nullptr;
        }
        std::memcpy(*h + i * sizeof record, &record, sizeof record);
    }
    return h;
}

bool read_parameter_handle(GSConstHandle handle, std::vector<stored_parameter>& out)
{
    out.clear();
    const std::int64_t size = handle != nullptr ? BMGetHandleSize(handle) : 0;
    // The number of parameters follows from the handle's size, and a remainder shorter than one
    // record is ignored. One array that does not fit empties the list and fails the whole read, so
    // callers never get part of a list.
    for (std::int64_t at = 0; at + static_cast<std::int64_t>(sizeof(host_libpart_param)) <= size;
         at += sizeof(host_libpart_param))
    {
        host_libpart_param record;
        std::memcpy(&record, *handle + at, sizeof record);
        stored_parameter p;
        if (!from_record(record, p))
        {
            out.clear();
            return false;
        }
        out.push_back(std::move(p));
    }
    return true;
}

// This form cannot tell an empty list from one that failed to read: both come back empty. Use the
// other one where that matters.
std::vector<stored_parameter> read_parameter_handle(GSConstHandle handle)
{
    std::vector<stored_parameter> out;
    (void)read_parameter_handle(handle, out);
    return out;
}

void dispose_parameter_handle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    const std::int64_t size = BMGetHandleSize(*handle);
    // The array handles are known only through the records, so they have to be released before the
    // outer handle that holds those records.
    for (std::int64_t at = 0; at + static_cast<std::int64_t>(sizeof(host_libpart_param)) <= size;
         at += sizeof(host_libpart_param))
    {
        host_libpart_param record;
        std::memcpy(&record, **handle + at, sizeof record);
        if (record.modifier == HOST_PARAM_ARRAY && record.value.array != nullptr)
            BMKillHandle(&record.value.array);
    }
    BMKillHandle(handle);
}
} // namespace vqhost

namespace vqhost::library_api
{
GSErrCode get_count(std::int32_t* count)
{
    if (count == nullptr)
        return HOST_ERR_BADPARS;
    *count = static_cast<std::int32_t>(lib().parts.size());
    return NoError;
}

GSErrCode get(host_libpart* record)
{
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    const library_part* p = lib().at(record->index);
    if (p == nullptr)
        return HOST_ERR_BADINDEX;
    if (p->unreadable)
        return HOST_ERR_LIBPART_NOT_FOUND;
    *record = make_record(*p, record->index);
    return NoError;
}

GSErrCode get_details(std::int32_t index, host_libpart_details* details)
{
    const library_part* p = lib().at(index);
    if (details == nullptr)
        return HOST_ERR_BADPARS;
    if (p == nullptr)
        return HOST_ERR_BADINDEX;
    *details = p->details;
    return NoError;
}

GSErrCode search(host_libpart* record, bool)
{
    if (record == nullptr)
        return HOST_ERR_BADPARS;
    // The record is both question and answer, so the search terms are copied out before a match
    // overwrites it.
    const std::u16string name = wide_field(record->doc_name);
    const std::u16string file = wide_field(record->file_name);
    const std::string id = narrow_field(record->own_unique_id, sizeof record->own_unique_id);
    const std::int32_t type = record->type_id;
    const std::vector<library_part>& parts = lib().parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const library_part& p = parts[i];
        if (type != 0 && p.type != type)
            continue;
        // Only the first filled field decides, in the order name, file name, identifier: a name
        // that matches nothing is not tried again by identifier. With all three empty nothing is
        // found, even when a type is given. The first matching part in library order wins.
        const bool found = !name.empty()   ? equal_ignoring_case(p.name, name)
                           : !file.empty() ? equal_ignoring_case(p.file_name, file)
                           : !id.empty()   ? p.own_id == id
                                           : false;
        if (found)
        {
            *record = make_record(p, static_cast<std::int32_t>(i + 1));
            return NoError;
        }
    }
    return HOST_ERR_LIBPART_NOT_FOUND;
}

GSErrCode get_params(std::int32_t index, double* a, double* b, std::int32_t* count, GSHandle* parameters)
{
    const library_part* p = lib().at(index);
    if (p == nullptr)
        return HOST_ERR_BADINDEX;
    if (p->params_unreadable)
        return HOST_ERR_GENERAL;
    // The list is made first because it is the only output that can fail; a, b and count are then
    // still untouched. Each output may be null when the caller does not want it.
    if (parameters != nullptr)
    {
        *parameters = make_parameter_handle(p->parameters);
        if (*parameters == nullptr)
            return HOST_ERR_MEMFULL;
    }
    if (a != nullptr)
        *a = p->a;
    if (b != nullptr)
        *b = p->b;
    if (count != nullptr)
        *count = static_cast<std::int32_t>(p->parameters.size());
    return NoError;
}

GSErrCode get_section(std::int32_t index, const host_libpart_section* section, GSHandle* data,
                      GS::UniString* section_string)
{
    const library_part* p = lib().at(index);
    if (p == nullptr)
        return HOST_ERR_BADINDEX;
    if (section == nullptr || data == nullptr)
        return HOST_ERR_BADPARS;
    for (const library_section& s : p->sections)
        if (s.type == section->type && s.sub_id == section->sub_id)
        {
            *data = handle_of(s.data);
            if (*data == nullptr)
                return HOST_ERR_MEMFULL;
            if (section_string != nullptr)
                *section_string = s.text;
            return NoError;
        }
    return HOST_ERR_BADNAME;
}

GSErrCode get_section_list(std::int32_t index, std::int32_t* count, GSHandle* sections)
{
    const library_part* p = lib().at(index);
    if (p == nullptr)
        return HOST_ERR_BADINDEX;
    if (count == nullptr || sections == nullptr)
        return HOST_ERR_BADPARS;
    std::string bytes;
    for (const library_section& s : p->sections)
    {
        // An entry carries only the type and the sub id, the two values get_section needs to fetch
        // the contents.
        host_libpart_section r{};
        r.type = s.type;
        r.sub_id = s.sub_id;
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    *sections = handle_of(bytes);
    if (*sections == nullptr)
        return HOST_ERR_MEMFULL;
    *count = static_cast<std::int32_t>(p->sections.size());
    return NoError;
}

GSErrCode update_section(std::int32_t index, const host_libpart_section* section, GSHandle data,
                         const GS::UniString* section_string)
{
    library_part* p = lib().at(index);
    if (p == nullptr)
        return HOST_ERR_BADINDEX;
    if (section == nullptr || data == nullptr)
        return HOST_ERR_BADPARS;
    const std::string bytes = bytes_of(data);
    // A parameter section that this host built becomes the part's defaults.
    if (section->type == host_fourcc("PARD"))
    {
        // The section is parsed into locals before the part changes, so bytes that do not read
        // leave both the defaults and the stored sections as they were.
        std::vector<stored_parameter> parameters;
        double a = 0, b = 0;
        if (!read_parameter_section(bytes, parameters, a, b))
            return HOST_ERR_BADPARS;
        p->parameters = parameters;
        p->a = a;
        p->b = b;
    }
    auto it = std::find_if(p->sections.begin(), p->sections.end(),
                           [&](const library_section& s)
                           { return s.type == section->type && s.sub_id == section->sub_id; });
    // insert may move the vector's storage, so the iterator it returns has to replace the old one.
    // The new section starts empty and is filled below. Without a section_string, an existing
    // section keeps its earlier text.
    if (it == p->sections.end())
        it = p->sections.insert(p->sections.end(), library_section{section->type, section->sub_id, {}, {}});
    it->data = bytes;
    if (section_string != nullptr)
        it->text = *section_string;
    return NoError;
}

// Unpacks the parameter handle and writes it again in the form that update_section reads for a
// PARD section. A handle that cannot be read gives a section without parameters, not an error. The
// caller owns the new handle and keeps the old one.
GSErrCode build_param_section(const host_libpart* record, GSHandle parameters, double a, double b, GSHandle,
                              GSHandle* section)
{
    if (record == nullptr || section == nullptr)
        return HOST_ERR_BADPARS;
    *section = handle_of(parameter_section_bytes(read_parameter_handle(parameters), a, b));
    return *section != nullptr ? NoError : HOST_ERR_MEMFULL;
}

GSErrCode dispose_handle_array(GSHandle* parameters)
{
    if (parameters == nullptr)
        return HOST_ERR_BADPARS;
    dispose_parameter_handle(parameters);
    return NoError;
}

GSErrCode compare(const char* class_id, const char* part_id)
{
    if (class_id == nullptr || part_id == nullptr)
        return HOST_ERR_BADPARS;
    const std::string a(class_id, strnlen(class_id, 128));
    const std::string b(part_id, strnlen(part_id, 128));
    if (a == b)
        return NoError;
    // Two identifiers with the same first 38 characters but different endings are revisions of one
    // part; a difference within those 38 makes them different parts.
    return main_guid(a) == main_guid(b) && a.size() >= 38 ? HOST_LIBPART_OTHER_REVISION
                                                          : HOST_LIBPART_DIFFERENT;
}

GSErrCode is_subtype(const char* part_id, const char* class_id)
{
    if (part_id == nullptr || class_id == nullptr)
        return HOST_ERR_BADPARS;
    const std::string wanted = main_guid(std::string(class_id, strnlen(class_id, 128)));
    std::string id(part_id, strnlen(part_id, 128));
    if (wanted.empty() || id.empty())
        return HOST_ERR_BADPARS;
    // Up the chain of parents; a bound on the steps keeps a cycle of parents from looping.
    for (std::size_t steps = 0; steps <= lib().parts.size() && !id.empty(); ++steps)
    {
        // The test comes before the lookup, so a part counts as a subtype of itself, and a parent
        // that is not in the library can still match. This test compares main GUIDs, while the
        // step to the next parent needs the whole identifier to match.
        if (main_guid(id) == wanted)
            return NoError;
        const library_part* p = lib().find_by_id(id);
        if (p == nullptr)
            break;
        id = p->parent_id;
    }
    return HOST_LIBPART_DIFFERENT;
}

GSErrCode neig_to_coordinate(void* par1, void* par2)
{
    const auto* neig = static_cast<const host_neig*>(par1);
    auto* coordinate = static_cast<double*>(par2);
    if (neig == nullptr || coordinate == nullptr)
        return HOST_ERR_BADPARS;
    if (!model().project.open)
        return HOST_ERR_NOPLAN;
    const element_entry* entry = elements().find(neig->guid);
    if (entry == nullptr || entry->deleted)
        return HOST_ERR_BADID;
    // The stored record is read with the object layout, so the neig must refer to an element that
    // has one; its library_index leads to the hotspots.
    const auto& object = reinterpret_cast<const host_object_record&>(entry->record);
    const library_part* part = lib().at(object.library_index);
    if (part == nullptr || neig->in_index < 1 ||
        static_cast<std::size_t>(neig->in_index) > part->hotspots.size())
        return HOST_ERR_BADINDEX;
    // Hotspots count from 1 in the neig and from 0 in the vector. For an object at (10, 5) and
    // in_index 2 with the second offset (1.5, 0), the result is (11.5, 5). The caller's array must
    // hold two doubles.
    const auto& [dx, dy] = part->hotspots[static_cast<std::size_t>(neig->in_index) - 1];
    coordinate[0] = object.position[0] + dx;
    coordinate[1] = object.position[1] + dy;
    return NoError;
}

GSErrCode place_object(host_object_settings* settings, void*, void*)
{
    if (settings == nullptr)
        return HOST_ERR_BADPARS;
    library_model& l = lib();
    std::uint8_t* element = reinterpret_cast<std::uint8_t*>(&settings->element);
    object_settings_opening opening;
    opening.type_id = settings->element.head.type_id;
    opening.variation = settings->element.head.variation_id;
    // The library index is reached by its byte offset in the element, and the write further down
    // must use the same one. memcpy avoids reading an integer through a pointer of another type.
    std::memcpy(&opening.library_index, element + 264, sizeof opening.library_index);
    opening.layer = settings->element.head.layer;
    if (l.object_settings_answers.empty())
    {
        model().errors.push_back("the object settings dialog opened without a scripted answer");
        opening.answer = HOST_ERR_CANCEL;
        l.object_settings_openings.push_back(opening);
        return HOST_ERR_CANCEL;
    }
    // Copied before pop_front destroys it. The opening is logged with its answer before the
    // outcome is acted on, so refused dialogs show up in the log as well.
    const object_settings_answer answer = l.object_settings_answers.front();
    l.object_settings_answers.pop_front();
    opening.answer = answer.answer;
    l.object_settings_openings.push_back(opening);
    if (answer.answer != NoError)
        return answer.answer;
    // Without an index of its own the answer keeps the part the dialog was opened with. The index
    // is checked before the first write to settings, so a bad one leaves the caller's settings
    // unchanged.
    const std::int32_t index = answer.library_index.value_or(opening.library_index);
    const library_part* part = l.at(index);
    if (part == nullptr)
        return HOST_ERR_BADINDEX;
    std::memcpy(element + 264, &index, sizeof index);
    // The answer's layer comes first, then the one the dialog opened with, then layer 1. Opened
    // with layer 0 and no layer in the answer, the element ends up on 1; opened with 4, it stays
    // on 4.
    settings->element.head.layer =
        answer.layer.value_or(opening.layer != 0 ? opening.layer : std::int16_t{1});
    // The result starts from the part's defaults, not from the parameters passed in. A change
    // replaces the whole entry of the same name, with its type and dimensions, and a name the part
    // does not have is ignored.
    std::vector<stored_parameter> parameters = part->parameters;
    for (const stored_parameter& change : answer.changes)
        for (stored_parameter& p : parameters)
            if (p.name == change.name)
                p = change;
    // The old list is released together with its array handles before the pointer is overwritten.
    // The caller owns the new list; when it cannot be made, the pointer is null although the part
    // and layer are already set.
    if (settings->parameters != nullptr)
        dispose_parameter_handle(&settings->parameters);
    settings->parameters = make_parameter_handle(parameters);
    return settings->parameters != nullptr ? NoError : HOST_ERR_MEMFULL;
}
} // namespace vqhost::library_api
