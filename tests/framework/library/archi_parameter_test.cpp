/*
 * Checks parameter objects against the host's records. A stored_parameter is laid out in a host
 * handle, the record at its start goes to the creator registered for its type code, and the object
 * that comes back is read, changed, resized, compared and written out again through get_record.
 * The helpers make and written are the two directions of this round trip, and reals lists the
 * cells in between. The base fixture compares the count of live host handles around a test, so an
 * array handle given out by get_record has to be released by the test that asked for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>

#include "framework/library/archi_parameter.h"
#include "library_fixture.h"

using namespace Archi_frame;
using vqhost::stored_parameter;

namespace
{
class parameter_test : public library_test
{
  protected:
    // The parameter the registry makes of the host's record for `p` (its arrays in a host handle,
    // which is freed again: the object keeps its cells).
    static std::unique_ptr<Archi_parameter> make(const stored_parameter& p)
    {
        // The order matters: an array record copied out of the handle still refers to the array
        // handle with its cells, so the creator has to run before the disposal releases both.
        GSHandle h = vqhost::make_parameter_handle({p});
        host_libpart_param record;
        std::memcpy(&record, *h, sizeof record);
        const auto creator = Archi_parameter_memo::parameter_types().at(p.type);
        std::unique_ptr<Archi_parameter> made(creator(record));
        vqhost::dispose_parameter_handle(&h);
        return made;
    }
    template <typename T> static T& as(const std::unique_ptr<Archi_parameter>& p)
    {
        // The cast to a reference throws std::bad_cast for a wrong class, which fails the test at
        // once, where a pointer cast would leave a null to dereference. The reference lives no
        // longer than the parameter that p owns.
        return dynamic_cast<T&>(*p);
    }
    // What the host reads back from the parameter's record (the record's array handle is freed).
    static stored_parameter written(Archi_parameter& p)
    {
        host_libpart_param record = p.get_record();
        // The host reader takes a handle with a list of records, so the single record is wrapped
        // in a handle of exactly one record size and comes back as element 0. Disposing of this
        // handle also releases the array handle the record carries, so callers have nothing to
        // free.
        GSHandle h = BMAllocateHandle(sizeof record, ALLOCATE_CLEAR, 0);
        std::memcpy(*h, &record, sizeof record);
        const stored_parameter out = vqhost::read_parameter_handle(h).at(0);
        vqhost::dispose_parameter_handle(&h);
        return out;
    }
    // Lists the cells row by row over the dimensions the parameter reports, so a 2 x 3 array gives
    // (0,0), (0,1), (0,2), (1,0) and so on. The expected vectors in the tests below are written in
    // this order.
    static std::vector<double> reals(const std::unique_ptr<Archi_parameter>& p)
    {
        std::vector<double> out;
        auto& values = as<Archi_real_parameter>(p);
        for (std::int32_t r = 0; r < p->get_dim1(); ++r)
            for (std::int32_t c = 0; c < p->get_dim2(); ++c)
            {
                // Starts at -1 so that a read which reports success without storing a value is not
                // mistaken for a default cell of 0.
                double v = -1;
                EXPECT_TRUE(values.get_value(v, r, c));
                out.push_back(v);
            }
        return out;
    }
};

// Pairs a type code with the exact class its creator has to make; typeid is compared, so a base
// class of the expected one does not pass.
struct type_row
{
    std::int32_t code;
    const std::type_info& type;
    double stored; // what a single -2.9 is written back as
};

TEST_F(parameter_test, every_type_code_makes_its_class_and_writes_its_single_value_cell)
{
    // The input -2.9 tells the value kinds apart: whole-number kinds drop the fraction and write
    // -2.0, real kinds keep -2.9, and the two truth kinds write 1.0 because the value is not zero.
    // Codes 14 and 15 have their own loop below.
    const type_row rows[] = {
        {1, typeid(Archi_int_parameter), -2.0},       {2, typeid(Archi_length_parameter), -2.9},
        {3, typeid(Archi_angle_parameter), -2.9},     {4, typeid(Archi_real_parameter), -2.9},
        {5, typeid(Archi_switch_parameter), 1.0},     {6, typeid(Archi_colour_parameter), -2.0},
        {7, typeid(Archi_intensity_parameter), -2.9}, {8, typeid(Archi_linetype_parameter), -2.0},
        {9, typeid(Archi_material_parameter), -2.0},  {10, typeid(Archi_pattern_parameter), -2.0},
        {11, typeid(Archi_pen_parameter), -2.0},      {13, typeid(Archi_bool_parameter), 1.0},
    };
    for (const type_row& row : rows)
    {
        SCOPED_TRACE(row.code);
        auto p = make(stored_parameter::number("value", row.code, -2.9));
        EXPECT_EQ(typeid(*p), row.type);
        EXPECT_EQ(p->get_name(), "value");
        const host_libpart_param record = p->get_record();
        EXPECT_EQ(record.type_id, row.code);
        // Modifier 0 marks a single value. Its number lies in the record itself, so this record
        // carries no array handle to free.
        EXPECT_EQ(record.modifier, 0);
        EXPECT_EQ(record.value.real, row.stored);
        std::unique_ptr<Archi_parameter> copy(p->clone());
        EXPECT_EQ(typeid(*copy), row.type);
        EXPECT_TRUE(copy->equals(*p));
    }
    for (std::int32_t code : {14, 15})
    {
        auto p = make(stored_parameter::number("line", code, 0));
        EXPECT_EQ(typeid(*p), code == 14 ? typeid(Archi_separator_parameter) : typeid(Archi_title_parameter));
        // Row 4, column 4 would be outside a single value, yet a separator and a title accept the
        // reset.
        EXPECT_TRUE(p->reset_value(4, 4));
        EXPECT_EQ(dynamic_cast<Archi_real_parameter*>(p.get()), nullptr);
    }
}

TEST_F(parameter_test, subclasses_pass_the_downcasts_of_their_value_kind_but_keep_their_identity)
{
    auto colour = make(stored_parameter::number("c", HOST_PARAM_TYPE_COLOUR, 5));
    auto integer = make(stored_parameter::number("c", HOST_PARAM_TYPE_INTEGER, 5));
    EXPECT_NE(dynamic_cast<Archi_int_parameter*>(colour.get()), nullptr);
    // The temporary parameter lives until the end of the full expression, so the pointer is still
    // valid while it is cast; afterwards it serves just for the comparison with null.
    EXPECT_NE(dynamic_cast<Archi_real_parameter*>(make(stored_parameter::number("l", 2, 1)).get()), nullptr);
    EXPECT_NE(dynamic_cast<Archi_bool_parameter*>(make(stored_parameter::number("s", 5, 1)).get()), nullptr);
    // Name and value are the same on both sides, so the difference can come from the class alone.
    EXPECT_FALSE(colour->equals(*integer));
    integer->assign_from(*colour, false); // another class: nothing happens
    std::int32_t v = 0;
    EXPECT_TRUE(as<Archi_int_parameter>(integer).get_value(v, 0, 0));
    EXPECT_EQ(v, 5);
}

TEST_F(parameter_test, cells_convert_from_the_record_by_kind)
{
    bool b = false;
    // The NaN is in row 1 and b starts as false, so a true result has to come from converting that
    // cell and not from the 0.0 in row 0.
    EXPECT_TRUE(as<Archi_bool_parameter>(
                    make(stored_parameter::number_array("b", HOST_PARAM_TYPE_BOOLEAN, 2, 1,
                                                        {0.0, std::numeric_limits<double>::quiet_NaN()})))
                    .get_value(b, 1, 0));
    EXPECT_TRUE(b) << "a NaN reads as true";
    std::int32_t i = 0;
    EXPECT_TRUE(as<Archi_int_parameter>(make(stored_parameter::number("i", 1, -2.9))).get_value(i, 0, 0));
    // The fraction is cut toward zero: -2.9 becomes -2, where rounding down or to the nearest
    // would give -3.
    EXPECT_EQ(i, -2);
    EXPECT_TRUE(as<Archi_int_parameter>(make(stored_parameter::number("i", 1, 1e300))).get_value(i, 0, 0));
    // A plain cast of 1e300 to a 32-bit integer is undefined in C++, so the conversion has to
    // limit the value first; the expected result is 2147483647.
    EXPECT_EQ(i, std::numeric_limits<std::int32_t>::max()) << "out of range saturates";
}

TEST_F(parameter_test, arrays_are_written_row_major_into_a_fresh_handle)
{
    auto p = make(stored_parameter::number_array("a", HOST_PARAM_TYPE_REAL, 2, 3, {1, 2, 3, 4, 5, 6}));
    host_libpart_param record = p->get_record();
    ASSERT_NE(record.value.array, nullptr);
    // Two rows of three doubles at 8 bytes each make 48 bytes.
    ASSERT_EQ(BMGetHandleSize(record.value.array), 48);
    double cells[6];
    std::memcpy(cells, *record.value.array, sizeof cells);
    EXPECT_EQ(std::vector<double>(cells, cells + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(BMGetHandleState(record.value.array), BM_HANDLE_UNLOCKED);
    host_libpart_param again = p->get_record();
    EXPECT_NE(again.value.array, record.value.array) << "each record gets its own handle";
    // The caller owns the handle in each record. Both have to be killed here, or the handle count
    // in TearDown no longer matches.
    BMKillHandle(&record.value.array);
    BMKillHandle(&again.value.array);

    auto s = make(stored_parameter::text_array("s", 1, 3, {u"ab", u"", u"c"}));
    record = s->get_record();
    // Texts are packed one after another, each with its terminator: "ab" takes 3 units, the empty
    // text 1 and "c" 2, so 6 units of 2 bytes make 12. The empty cell still needs its terminator,
    // otherwise the cells after it would move up by one.
    ASSERT_EQ(BMGetHandleSize(record.value.array), (3 + 1 + 2) * 2);
    const char16_t expected[] = {u'a', u'b', 0, 0, u'c', 0};
    EXPECT_EQ(std::memcmp(*record.value.array, expected, sizeof expected), 0);
    BMKillHandle(&record.value.array);
}

TEST_F(parameter_test, a_single_string_is_cut_to_255_units_an_array_string_is_kept_whole)
{
    const std::u16string long_text(300, u'x');
    auto single = make(stored_parameter::text("s", u"short"));
    // Setting 300 units succeeds; the limit shows in the record, whose text field takes 255 units
    // and a terminator at index 255.
    ASSERT_TRUE(as<Archi_string_parameter>(single).set_value(long_text, 0, 0, false));
    const host_libpart_param record = single->get_record();
    EXPECT_EQ(std::u16string(record.value.text), std::u16string(255, u'x'));
    EXPECT_EQ(record.value.text[255], u'\0');

    // Array texts travel in a handle of their own and not in the fixed text field, so all 300
    // units come back.
    auto array = make(stored_parameter::text_array("s", 2, 1, {u"", u""}));
    ASSERT_TRUE(as<Archi_string_parameter>(array).set_value(long_text, 1, 0, false));
    EXPECT_EQ(written(*array).strings, (std::vector<std::u16string>{u"", long_text}));
}

TEST_F(parameter_test, a_single_value_has_one_cell_whatever_its_stored_dimensions)
{
    auto p = make(stored_parameter::number("x", HOST_PARAM_TYPE_REAL, 7));
    EXPECT_EQ(p->get_dim1(), 1);
    EXPECT_EQ(p->get_dim2(), 1);
    // Even with growing allowed, a single value refuses column 1. Growing is a matter for arrays,
    // and this call must not turn the value into one.
    EXPECT_FALSE(as<Archi_real_parameter>(p).set_value(1.0, 0, 1, true));
    EXPECT_FALSE(p->is_array());
    double v = 0;
    EXPECT_FALSE(as<Archi_real_parameter>(p).get_value(v, 0, 1));
    EXPECT_FALSE(as<Archi_real_parameter>(p).get_value(v, -1, 0));
}

TEST_F(parameter_test, setting_beyond_an_array_grows_it_only_when_asked)
{
    auto p = make(stored_parameter::number_array("a", HOST_PARAM_TYPE_REAL, 2, 1, {1, 2}));
    auto& values = as<Archi_real_parameter>(p);
    EXPECT_FALSE(values.set_value(9, 3, 0, false));
    EXPECT_FALSE(values.set_value(9, -1, 0, false));
    EXPECT_EQ(p->get_dim1(), 2);
    // Row 3 needs 3 + 1 = 4 rows. The new row 2, which nobody set, reads as the default 0, and the
    // 9 stands in row 3.
    EXPECT_TRUE(values.set_value(9, 3, 0, true));
    EXPECT_EQ(p->get_dim1(), 4);
    EXPECT_EQ(reals(p), (std::vector<double>{1, 2, 0, 9}));
}

// The shape to resize to and the cells expected afterwards, row by row. The array starts as 2 x 3
// with the rows 1 2 3 and 4 5 6.
struct resize_row
{
    std::int32_t dim1, dim2;
    std::vector<double> cells;
};

TEST_F(parameter_test, resizing_keeps_the_common_cells_and_defaults_the_rest)
{
    // Cells keep their row and column, not their place in the flat list. Going to 3 x 2 drops the
    // third column and adds a row: 1 2, 4 5, 0 0. Going to 2 x 4 puts a 0 after the 3 and another
    // after the 6. Cutting or extending the flat list would give other results in both cases.
    const resize_row rows[] = {
        {3, 2, {1, 2, 4, 5, 0, 0}},          {2, 4, {1, 2, 3, 0, 4, 5, 6, 0}}, {1, 3, {1, 2, 3}}, {1, 1, {1}},
        {3, 3, {1, 2, 3, 4, 5, 6, 0, 0, 0}},
    };
    for (const resize_row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.dim1) + "x" + std::to_string(row.dim2));
        auto p = make(stored_parameter::number_array("a", HOST_PARAM_TYPE_REAL, 2, 3, {1, 2, 3, 4, 5, 6}));
        p->resize(row.dim1, row.dim2);
        EXPECT_EQ(p->get_dim1(), row.dim1);
        EXPECT_EQ(p->get_dim2(), row.dim2);
        EXPECT_EQ(reals(p), row.cells);
    }
}

TEST_F(parameter_test, an_array_resized_to_no_cells_grows_back_with_every_cell_default)
{
    // empty1 x empty2 is the shape without cells, and dim1 x dim2 is the shape the array then
    // grows to.
    struct empty_row
    {
        std::int32_t empty1, empty2, dim1, dim2;
    };
    // One dimension may stay above zero while there are no cells, as in 2 x 0 or 0 x 3. The rows
    // cover either dimension being zero, and both, because the growth must not take cells for
    // existing on the strength of the dimension that is left.
    const empty_row rows[] = {{2, 0, 2, 2}, {2, 0, 3, 4}, {0, 3, 2, 3}, {0, 0, 2, 2}, {0, 2, 1, 5}};
    for (const empty_row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.empty1) + "x" + std::to_string(row.empty2) + " -> " +
                     std::to_string(row.dim1) + "x" + std::to_string(row.dim2));
        auto p = make(stored_parameter::number_array("a", HOST_PARAM_TYPE_REAL, 2, 3, {1, 2, 3, 4, 5, 6}));
        p->resize(row.empty1, row.empty2);
        p->resize(row.dim1, row.dim2);
        ASSERT_EQ(p->get_dim1(), row.dim1);
        ASSERT_EQ(p->get_dim2(), row.dim2);
        const auto cells = static_cast<std::size_t>(row.dim1 * row.dim2);
        EXPECT_EQ(reals(p), std::vector<double>(cells, 0.0));
        auto& values = as<Archi_real_parameter>(p);
        // Writes the last cell with growing forbidden, which works only if the cells really exist.
        // For 3 x 4 this is row 2, column 3, the last of 12 cells.
        EXPECT_TRUE(values.set_value(8, row.dim1 - 1, row.dim2 - 1, false));
        std::vector<double> expected(cells, 0.0);
        expected.back() = 8;
        // The round trip through a host record shows that the stored dimensions and the number of
        // cells agree, not just what the getters report.
        const stored_parameter back = written(*p);
        EXPECT_EQ(back.dim1, row.dim1);
        EXPECT_EQ(back.dim2, row.dim2);
        EXPECT_EQ(back.numbers, expected);
    }
    // Texts the same way: the write-back holds one empty string per cell.
    auto s = make(stored_parameter::text_array("s", 2, 3, {u"a", u"b", u"c", u"d", u"e", u"f"}));
    s->resize(2, 0);
    s->resize(2, 2);
    // Row 0, column 1 of a 2 x 2 array is the second text, so "z" is expected there between empty
    // ones; a missing cell would shorten the list read back.
    ASSERT_TRUE(as<Archi_string_parameter>(s).set_value(u"z", 0, 1, false));
    EXPECT_EQ(written(*s).strings, (std::vector<std::u16string>{u"", u"z", u"", u""}));
}

TEST_F(parameter_test, widening_a_single_value_treats_it_as_one_column)
{
    auto p = make(stored_parameter::number("x", HOST_PARAM_TYPE_REAL, 7));
    p->resize(3, 2); // stored dimensions 0 x 0: the old column count would be 0
    EXPECT_EQ(p->get_dim1(), 1) << "the modifier stays: still a single value";
    double v = 0;
    EXPECT_TRUE(as<Archi_real_parameter>(p).get_value(v, 0, 0));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(written(*p).numbers, std::vector<double>{7});
}

TEST_F(parameter_test, an_array_handle_shorter_than_its_dimensions_is_read_within_its_size)
{
    stored_parameter p = stored_parameter::number_array("a", HOST_PARAM_TYPE_REAL, 1, 3, {1, 2, 3});
    GSHandle h = vqhost::make_parameter_handle({p});
    host_libpart_param record;
    std::memcpy(&record, *h, sizeof record);
    record.dim1 = 1000; // claims 3000 cells; the handle holds 3
    // Built directly from the altered record, since make would lay out a consistent one.
    Archi_real_parameter made(record);
    // The handle's 24 bytes decide the count: 24 / 8 = 3 cells, whatever the dimensions claim.
    EXPECT_EQ(made.cell_count(), 3u);
    double v = 0;
    EXPECT_TRUE(made.get_value(v, 0, 2));
    EXPECT_EQ(v, 3);
    // Row 1 lies within the claimed 1000 rows, but with 3 columns it starts at flat index 3, just
    // past the cells that were read.
    EXPECT_FALSE(made.get_value(v, 1, 0));

    // Fetches the record afresh, because dim1 was overwritten above. Both copies refer to the same
    // array handle, which is why a single disposal at the end is enough, and why it has to wait
    // until both objects are built.
    std::memcpy(&record, *h, sizeof record);
    record.type_id = HOST_PARAM_TYPE_STRING; // 24 bytes of doubles read as text without a terminator
    Archi_string_parameter text(record);
    // Sets an upper bound of 1 x 3 cells and leaves the exact number open.
    EXPECT_LE(text.cell_count(), 3u);
    vqhost::dispose_parameter_handle(&h);
}

TEST_F(parameter_test, assigning_without_shrinking_copies_only_the_sources_extent)
{
    auto target =
        make(stored_parameter::number_array("target", HOST_PARAM_TYPE_REAL, 3, 2, {1, 2, 3, 4, 5, 6}));
    auto source = make(stored_parameter::number_array("source", HOST_PARAM_TYPE_REAL, 1, 2, {8, 9}));
    // With true, the target keeps its 3 x 2 shape: the source's single row replaces 1 2, and the
    // rows 3 4 and 5 6 stay. The name stays too. With false, the target takes over the source's
    // shape and name.
    target->assign_from(*source, true);
    EXPECT_EQ(reals(target), (std::vector<double>{8, 9, 3, 4, 5, 6}));
    EXPECT_EQ(target->get_name(), "target");
    target->assign_from(*source, false);
    EXPECT_EQ(reals(target), (std::vector<double>{8, 9}));
    EXPECT_EQ(target->get_name(), "source");
}

TEST_F(parameter_test, equality_compares_class_dimensions_and_cells_not_names)
{
    auto a = make(stored_parameter::number_array("a", HOST_PARAM_TYPE_REAL, 2, 2, {1, 2, 3, 4}));
    auto b = make(stored_parameter::number_array("b", HOST_PARAM_TYPE_REAL, 2, 2, {1, 2, 3, 4}));
    EXPECT_TRUE(a->equals(*b));
    ASSERT_TRUE(as<Archi_real_parameter>(b).set_value(5, 1, 1, false));
    EXPECT_FALSE(a->equals(*b));
    auto nan =
        make(stored_parameter::number("n", HOST_PARAM_TYPE_REAL, std::numeric_limits<double>::quiet_NaN()));
    std::unique_ptr<Archi_parameter> copy(nan->clone());
    // A NaN is unequal to itself, so a parameter holding one differs even from its own clone. Code
    // that uses equals to detect changes has to expect this.
    EXPECT_FALSE(nan->equals(*copy));
    auto s1 = make(stored_parameter::text("s", u"Key"));
    auto s2 = make(stored_parameter::text("s", u"key"));
    EXPECT_FALSE(s1->equals(*s2)) << "strings compare with case";
}

TEST_F(parameter_test, the_type_and_dimensions_constructor_makes_an_array_only_above_one_cell)
{
    // One cell makes a single value with modifier 0 and stored dimensions of 0, although get_dim1
    // and get_dim2 report 1 for such a value. From two cells on, modifier 2 marks an array.
    Archi_real_parameter single(HOST_PARAM_TYPE_REAL, 1, 1);
    EXPECT_EQ(single.get_modifier(), 0);
    EXPECT_EQ(single.stored_record().dim1, 0);
    Archi_real_parameter array(HOST_PARAM_TYPE_REAL, 2, 3);
    EXPECT_EQ(array.get_modifier(), 2);
    EXPECT_EQ(array.get_dim2(), 3);
    // Fills exactly the existing 2 x 3 extent, so the count stays at 6.
    array.fill_values(1.5, 2, 3);
    EXPECT_EQ(array.cell_count(), 6u);
}
} // namespace
