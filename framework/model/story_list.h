#pragma once
// The project's stories: a copy of the host's story table with the current story, and story
// records that send story commands to the host.
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{
class story_list;

class story_record
{
  public:
    // The empty record: not valid, index 0, level 0.0, no name, no owner.
    story_record() = default;
    story_record(std::int16_t index, double level, std::string name, story_list* owner = nullptr);
    // A copy; without the owner when `drop_owner`.
    story_record(const story_record& other, bool drop_owner = false);
    story_record& operator=(const story_record& other) = default;

    std::int16_t get_index() const { return index; }
    double get_level() const { return level; }
    std::string get_name() const { return name; }
    story_list* get_owner() const { return owner; }
    bool is_empty() const { return !valid; }

    // Story commands (codes 0 to 4); each answers whether the host carried it out and, when it did,
    // has the owner list load again. A command from a record of a list may therefore rebuild that
    // record: keep a copy to go on working with it.
    bool send_command_0();
    bool send_command_1();
    bool send_command_2(const story_record& other);
    bool send_command_3(const story_record& other);
    // Refused for the empty record and for stories below 0.
    bool set_level(double new_level);

  private:
    bool send(std::int32_t code, const story_record* other, double new_level);

    bool valid = false;
    std::int16_t index = 0;
    double level = 0.0;
    std::string name;
    story_list* owner = nullptr;
};

class story_list
{
  public:
    // Loads the host's stories.
    story_list();
    ~story_list();
    story_list(const story_list&) = delete;
    story_list& operator=(const story_list&) = delete;

    // Reads the table again; false (and an empty list) when the host cannot deliver it.
    bool load();
    std::int32_t get_story_count() const { return static_cast<std::int32_t>(stories.size()); }
    // The record at a 0-based position; the empty record outside the list.
    story_record& story_at(std::int32_t position);
    story_record& get_current_story();
    // The first record of that story index; the empty record when there is none.
    story_record& find_story(std::int32_t index);
    // The first record whose name equals `name` ignoring case; the empty record when there is none.
    story_record& find_story_by_name(const std::string& name);

    // The shared record that the look-ups answer when nothing matches.
    static story_record& empty_record();

  private:
    std::int32_t current = -1; // position of the current story; -1 until a load finds it
    std::vector<story_record> stories;
};

// The level of the story with the index, read afresh from the host (0 for a story not listed).
double read_story_level(std::int32_t story_index);
} // namespace Archi_frame
