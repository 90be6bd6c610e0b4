// The stand-in's readers of library-part parameter records: a handle of records with their array
// handles, and a library part's parameter section. Array dimensions are counts that the data must
// back before a cell is made.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "GS/memory.h"
#include "host/api.h"
#include "host/api_library.h"
#include "host/library_parts.h"
#include "host/project.h"

namespace
{
using vqhost::stored_parameter;

// One array record whose array handle holds `data`.
GSHandle one_array(std::int32_t type, std::int32_t dim1, std::int32_t dim2, const std::string& data)
{
    host_libpart_param record{};
    record.type_id = type;
    record.modifier = HOST_PARAM_ARRAY;
    std::strcpy(record.name, "cells");
    record.dim1 = dim1;
    record.dim2 = dim2;
    // The array handle is sized by the bytes given, not by dim1 and dim2, so a case can let the
    // counts and the data disagree. Empty data gives a handle of size 0, and the copy is skipped.
    record.value.array = BMAllocateHandle(static_cast<std::int64_t>(data.size()), ALLOCATE_CLEAR, 0);
    if (!data.empty())
        std::memcpy(*record.value.array, data.data(), data.size());
    GSHandle h = BMAllocateHandle(sizeof record, ALLOCATE_CLEAR, 0);
    // A byte copy takes the array handle along, so from here on the record in h is what leads to
    // the array; the caller releases h with dispose_parameter_handle.
    std::memcpy(*h, &record, sizeof record);
    return h;
}

// Zero bytes for n numbers; the cases care about the length. doubles(3) is 24 bytes, too few for 2
// by 2 numbers, which take 32.
std::string doubles(std::size_t n)
{
    return std::string(n * sizeof(double), '\0');
}

TEST(parameter_records_test, array_counts_must_be_backed_by_the_arrays_data)
{
    // The product of two such counts is about 4.6e18, and at eight bytes a number the size no
    // longer fits in 64 bits, so plain multiplication would wrap.
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // The length 8 is given because the literal holds NULs. Each text takes 4 bytes; five texts
    // would need at least five terminators, 10 bytes.
    const std::string two_texts("A\0\0\0B\0\0\0", 8); // "A", "B" as UTF-16 with terminators
    struct
    {
        const char* what;
        std::int32_t type, dim1, dim2;
        std::string data;
        bool read;
    } cases[] = {
        {"texts counted to the largest dimensions, no data", HOST_PARAM_TYPE_STRING, most, most, "", false},
        {"numbers counted to the largest dimensions, no data", HOST_PARAM_TYPE_REAL, most, most, "", false},
        {"one number short", HOST_PARAM_TYPE_REAL, 2, 2, doubles(3), false},
        {"more texts than the bytes hold terminators", HOST_PARAM_TYPE_STRING, 5, 1, two_texts, false},
        {"a negative dimension", HOST_PARAM_TYPE_REAL, -1, 2, doubles(2), false},
        {"numbers that fit", HOST_PARAM_TYPE_REAL, 2, 2, doubles(4), true},
        {"texts that fit", HOST_PARAM_TYPE_STRING, 2, 1, two_texts, true},
        {"no cells", HOST_PARAM_TYPE_STRING, 0, 8, "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GSHandle h = one_array(c.type, c.dim1, c.dim2, c.data);
        std::vector<stored_parameter> read;
        EXPECT_EQ(vqhost::read_parameter_handle(h, read), c.read);
        if (c.read)
        {
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].dim1, c.dim1);
            // Reached for accepted cases, whose counts are not negative, so the casts keep their
            // values; 0 by 8 gives 0 cells.
            const std::size_t cells = static_cast<std::size_t>(c.dim1) * static_cast<std::size_t>(c.dim2);
            EXPECT_EQ(c.type == HOST_PARAM_TYPE_STRING ? read[0].strings.size() : read[0].numbers.size(),
                      cells);
        }
        else
            EXPECT_TRUE(read.empty());
        // The one-argument form must come to the same verdict: an empty list for a refused handle,
        // a filled one for an accepted handle.
        EXPECT_TRUE(vqhost::read_parameter_handle(h).empty() != c.read);
        vqhost::dispose_parameter_handle(&h);
    }
}

TEST(parameter_records_test, a_parameter_section_whose_counts_run_past_its_bytes_is_refused)
{
    vqhost::model().reset();
    vqhost::library_part part;
    part.name = u"Part";
    // The default is called A and the section below carries T, so the name checked at the end
    // tells whether the section got in.
    part.parameters = {stored_parameter::number("A", HOST_PARAM_TYPE_REAL, 1)};
    const std::int32_t index = vqhost::model().library.add(part);
    const host_function_table& api = *vqhost_function_table();

    // A section built by the host, then its array record's counts raised to the largest.
    const std::vector<stored_parameter> texts = {stored_parameter::text_array("T", 1, 1, {u"x"})};
    GSHandle params = vqhost::make_parameter_handle(texts);
    host_libpart record{};
    record.index = index;
    GSHandle section = nullptr;
    ASSERT_EQ(api.host_libpart_build_param_section(&record, params, 1, 1, nullptr, &section), NoError);
    vqhost::dispose_parameter_handle(&params);
    // Two doubles and one 32-bit integer, 20 bytes together, stand before the first record, and
    // dim1 lies at its offset within that record. The second copy below relies on dim2 following
    // dim1 directly.
    const std::size_t dims = 2 * sizeof(double) + sizeof(std::int32_t) + offsetof(host_libpart_param, dim1);
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    std::memcpy(*section + dims, &most, sizeof most);
    std::memcpy(*section + dims + sizeof most, &most, sizeof most);

    const host_libpart_section pard{host_fourcc("PARD"), 0, 0, 0};
    EXPECT_EQ(api.host_libpart_update_section(index, &pard, section, nullptr), HOST_ERR_BADPARS);
    ASSERT_EQ(vqhost::model().library.at(index)->parameters.size(), 1u);
    EXPECT_EQ(vqhost::model().library.at(index)->parameters[0].name, "A") << "the defaults stay";
    // The section is still the test's to free after the refused update.
    BMKillHandle(&section);
}
} // namespace
