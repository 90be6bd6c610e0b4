/*
 * Checks how a list of strings adds, finds, replaces, inserts and joins its entries, with and
 * without the flag that refuses duplicates.
 */
#include <gtest/gtest.h>

#include "framework/io/string_list.h"

using Archi_frame::string_list;

TEST(StringList, AddFindAndUnique)
{
    string_list list;
    list.add("A");
    list.add("A", true);
    EXPECT_EQ(list.count(), 1);
    list.add("A", false);
    list.add("b");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.find("A"), 0);
    EXPECT_EQ(list.find("B"), -1); // case-sensitive
    EXPECT_EQ(list.find("b"), 2);
}

TEST(StringList, BadIndexesAreTolerated)
{
    string_list list;
    list.add("A");
    list.add("B");
    EXPECT_EQ(list.get_item(-1), "");
    EXPECT_EQ(list.get_item(2), "");
    list.set_item("X", 2);
    list.set_item("X", -1);
    EXPECT_EQ(list.join_lines(), "A\r\nB\r\n");
    // An index past the end appends and a negative one goes to the front, so "mid" at 2 lands
    // between "A" and "B".
    list.insert("end", 99);
    list.insert("front", -5);
    list.insert("mid", 2);
    EXPECT_EQ(list.join_lines(), "front\r\nA\r\nmid\r\nB\r\nend\r\n");
    list.set_item("a", 1);
    EXPECT_EQ(list.get_item(1), "a");
    EXPECT_EQ(string_list().join_lines(), "");
}
