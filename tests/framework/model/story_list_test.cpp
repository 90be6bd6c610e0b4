// The story list and the story commands through the stand-in host.
#include "attribute_fixture.h"
#include "framework/app/addon_application.h"
#include "framework/app/project_context.h"
#include "framework/model/story_list.h"

using namespace Archi_frame;

class story_list_test : public attribute_test
{
  protected:
    void SetUp() override
    {
        attribute_test::SetUp();
        // The numbering starts at -1, so position i holds story i - 1: Basement is -1 and Roof is
        // 2. The last argument makes story 0 the current one.
        stories().set(-1, {{-3.0, "Basement"}, {0.0, "Ground"}, {3.0, "First"}, {6.0, "Roof"}}, 0);
    }
    vqhost::story_table& stories() { return vqhost::model().stories; }
    const std::vector<host_story_command>& commands() { return stories().commands; }
};

TEST_F(story_list_test, loads_the_stories_in_order_with_the_current_one)
{
    story_list list;
    ASSERT_EQ(list.get_story_count(), 4);
    for (std::int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(list.story_at(i).get_index(), i - 1);
        EXPECT_EQ(list.story_at(i).get_owner(), &list);
    }
    EXPECT_EQ(list.story_at(0).get_name(), "Basement");
    EXPECT_DOUBLE_EQ(list.story_at(3).get_level(), 6.0);
    EXPECT_EQ(&list.get_current_story(), &list.story_at(1));
    EXPECT_EQ(&list.find_story_by_name("gROUND"), &list.story_at(1));
    EXPECT_EQ(&list.find_story(2), &list.story_at(3));
}

TEST_F(story_list_test, failed_look_ups_answer_the_empty_record)
{
    story_list list;
    // Stories end at index 2 and positions run from 0 to 3, so each of these look-ups misses, and
    // all four must give the same shared object.
    for (story_record* r :
         {&list.find_story(5), &list.story_at(-1), &list.story_at(4), &list.find_story_by_name("Attic")})
    {
        EXPECT_EQ(r, &story_list::empty_record());
        EXPECT_TRUE(r->is_empty());
        EXPECT_DOUBLE_EQ(r->get_level(), 0.0);
        EXPECT_EQ(r->get_name(), "");
    }

    stories().stories.clear(); // the host cannot deliver its stories
    // A failed load empties the list instead of keeping the four old records.
    EXPECT_FALSE(list.load());
    EXPECT_EQ(list.get_story_count(), 0);
    EXPECT_TRUE(list.get_current_story().is_empty());
}

TEST_F(story_list_test, set_level_refuses_the_empty_record_and_stories_below_zero)
{
    story_list list;
    EXPECT_FALSE(list.find_story(-1).set_level(-4.0));
    // A failed look-up must neither move story 0 nor change the shared empty record.
    EXPECT_FALSE(list.find_story(9).set_level(12.5));
    EXPECT_TRUE(commands().empty()) << "no host call";
    EXPECT_DOUBLE_EQ(story_list::empty_record().get_level(), 0.0);
    EXPECT_DOUBLE_EQ(stories().find(0)->level, 0.0);

    // Taken after the list's own first load, so that the difference counts just the reload that
    // set_level causes.
    const std::int32_t reads = stories().reads;
    EXPECT_TRUE(list.find_story(1).set_level(3.5));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].code, 4);
    EXPECT_EQ(commands()[0].index, 1);
    EXPECT_DOUBLE_EQ(commands()[0].level, 3.5);
    EXPECT_EQ(stories().reads, reads + 1) << "the owner list loads again";
    EXPECT_DOUBLE_EQ(list.find_story(1).get_level(), 3.5);

    story_record detached(list.find_story(2), true);
    // The host is told to refuse the story request, so the copy must keep story 2's level of 6.0.
    vqhost::model().request_answers[host_fourcc("CSTO")] = HOST_ERR_GENERAL;
    EXPECT_FALSE(detached.set_level(9.0));
    EXPECT_DOUBLE_EQ(detached.get_level(), 6.0) << "a refused command leaves the record as it was";
}

TEST_F(story_list_test, commands_carry_the_other_records_level_and_at_most_31_characters_of_its_name)
{
    story_list list;
    // The name is longer than a command can carry: 31 of its 40 characters arrive.
    const story_record other(7, 9.25, std::string(40, 'n'));
    story_record ground(list.find_story(0), true);

    ASSERT_TRUE(ground.send_command_2(other));
    ASSERT_TRUE(story_record(list.find_story(0), true).send_command_3(other));
    ASSERT_EQ(commands().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // Entry 0 holds code 2 and entry 1 holds code 3; both go to the sender's index 0, while
        // level and name come from the other record, whose own index 7 is not sent.
        EXPECT_EQ(commands()[i].code, static_cast<std::int32_t>(i + 2));
        EXPECT_EQ(commands()[i].index, 0);
        EXPECT_DOUBLE_EQ(commands()[i].level, 9.25);
        EXPECT_EQ(std::string(commands()[i].name), std::string(31, 'n'));
    }
    EXPECT_EQ(stories().stories.size(), 5u) << "code 2 inserted a story above story 0";
    EXPECT_EQ(stories().find(0)->name, std::string(31, 'n')) << "code 3 changed story 0";

    EXPECT_FALSE(story_list::empty_record().send_command_1());
    EXPECT_FALSE(story_list::empty_record().send_command_2(other));
    EXPECT_EQ(commands().size(), 2u) << "the empty record sends nothing";
    // Command 0 is the exception: the empty record does send it, with index 0.
    EXPECT_TRUE(story_list::empty_record().send_command_0());
    EXPECT_EQ(commands().back().code, 0);
    EXPECT_EQ(commands().back().index, 0);
}

TEST_F(story_list_test, a_command_from_a_listed_record_rebuilds_the_list)
{
    story_list list;
    ASSERT_TRUE(list.find_story(2).send_command_1()); // deletes the top story
    EXPECT_EQ(list.get_story_count(), 3);
    // Roof, the story with index 2, is gone, and the rebuilt list answers with the empty record.
    EXPECT_TRUE(list.find_story(2).is_empty());
    // Command 0 makes its sender the current story, and the list shows that without an explicit
    // load.
    ASSERT_TRUE(list.find_story(-1).send_command_0());
    EXPECT_EQ(list.get_current_story().get_name(), "Basement");
}

TEST_F(story_list_test, the_project_keeps_one_list_loaded_once)
{
    story_list* list = the_application().get_project(0)->get_story_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get_story_count(), 4);
    // The host now has one story, but the project's list was loaded on the first request and keeps
    // its four; the second request gives the same pointer and reads nothing.
    stories().set(0, {{0.0, "Only"}}, 0);
    EXPECT_EQ(the_application().get_project(0)->get_story_list(), list);
    EXPECT_EQ(list->get_story_count(), 4) << "story changes in the host are not followed";
    EXPECT_EQ(stories().reads, 1);
    the_application().drop_project();
}
