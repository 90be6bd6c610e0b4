#pragma once
// The notes kept in the parameters of a schedule object in a database of their own, the notes
// database: finding that database (by the "ScheduleDatabase" block, else by name), switching into
// it and back, creating it, and the merge of its module-data record. Owned by the notes holder;
// registered with the application as the task asked first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "GS/unistring.h"
#include "framework/core/archi_task.h"
#include "host/api.h"
#include "host/api_views.h"

class notes_list;
class notes_store_object;

class notes_object_manager : public Archi_frame::Archi_task
{
  public:
    // The library part of the store, and the older name a store may carry.
    static constexpr const char* schedule_part_name = "Vantrel Quillmark Schedule";
    static constexpr const char* older_schedule_part_name = "Quillmark Schedule";
    // Items of the alert string list.
    static constexpr std::int16_t alert_list = 32430;
    static constexpr std::int16_t database_name_item = 60;

    // The notes a store made by a reservation begins with: the holder's current notes (sort flag
    // 1), or none. The holder that owns the manager hands it in, so that the manager needs no more
    // of the holder.
    using current_notes_reader = std::function<std::unique_ptr<notes_list>()>;

    explicit notes_object_manager(current_notes_reader current_notes);
    std::string get_name() override { return "Project Notes Manager"; }
    // In the notes database's window, an object of the schedule part added (created, copied,
    // brought back by undo or redo) beside the store is taken out again. Never handled, so the other tasks
    // see every event too.
    bool on_element_event(Archi_frame::element_event& event) override;

    // The notes of the store: a new list (sort flag 0) owned by the caller, or none when the
    // notes database or its store cannot be reached, or when the store is damaged (the user is told
    // which part and parameter; store_was_damaged() then answers true).
    std::unique_ptr<notes_list> load_notes();
    // The last load or write met a store whose parameters cannot hold the notes.
    bool store_was_damaged() const { return store_damaged; }

    // The notes written into the store (none: no notes). Without a notes database one is made
    // with its store; in the notes database without a store the store is made there. False, and
    // the user told, when the notes could not be written.
    bool update_notes(notes_list* list);
    // Reserves the store in Teamwork. Without a notes database one is made, with a store holding
    // the holder's current notes. True when the store is reserved by the user.
    bool reserve_notes();
    // Writes the notes into the store, then releases it. A failed write keeps the reservation (the
    // notes are not lost to the next member) and answers false.
    bool release_notes(notes_list* list);

    // Reservation states of the store.
    enum reservation : std::int32_t
    {
        no_teamwork = 1,
        free_for_reservation = 2,
        reserved_by_user = 3,
        reserved_by_other = 4,
        no_store = 5,
        offline = 6,
    };
    // The store's reservation state; for reserved_by_other the member's name goes to `user_name`.
    std::int32_t check_reservation(std::string& user_name);

    // Makes the notes database and in it the store holding `list`. False when the database cannot
    // be made or shown, or the schedule part is not in the loaded libraries (the user is told).
    bool create_notes_store(notes_list* list);

    // The module-data merge of a block other than the favourites and the recent list. Only a
    // "ScheduleDatabase" block is read (as far as its data reach); every other block, and every
    // mode but 11, keeps the project's own block. True when the destination was filled.
    bool merge_module_data(std::int32_t mode, const GS::UniString& name, const host_module_data* own,
                           const host_module_data* incoming, host_module_data* destination);

    // Forgets the notes database found so far; the next use looks it up afresh in the project
    // that is open then.
    void forget_database();

    bool has_database_record() const { return record_valid; }
    const host_database_info& database_record() const { return notes_database_record; }

    // Looks the notes database up: the "ScheduleDatabase" block when the project holds a
    // readable one, else the worksheet named item 60. Sets the record and its validity.
    void load_database_record();
    // The worksheet named item 60, or an all-zero record.
    host_database_info find_database_by_name() const;
    // Makes the notes database (a worksheet named item 60) and tells the user. False when the
    // host refuses.
    bool create_notes_database();

    // While it lives the notes database is current (when the switch succeeded); on leaving, the
    // database of the window that was in front is current again, also when an exception passes.
    class database_switch
    {
      public:
        explicit database_switch(notes_object_manager& manager);
        ~database_switch();
        database_switch(const database_switch&) = delete;
        database_switch& operator=(const database_switch&) = delete;
        bool succeeded() const { return switched; }

      private:
        notes_object_manager& manager;
        bool switched = false;
    };

  private:
    std::string database_name() const;
    static std::u16string schedule_part_wide();
    // The store in the current database: the first object of the schedule part (or of its older
    // name), or none.
    static std::unique_ptr<notes_store_object> find_notes_object();
    // The store made in the current database with the notes; false when the schedule part is not
    // loaded (the user is told) or the host refuses.
    bool create_store_here(notes_list* list);
    // Removes the element of the event when it is an object of the schedule part and another store
    // (of either part name) is in the database: the element reported as added is the extra one.
    void remove_extra_store(const Archi_frame::element_event& event);
    // The user deleted the notes store: it is created again with the notes it held.
    void restore_deleted_store(const Archi_frame::element_event& event);
    // Tells the user that the notes could not be written into the store.
    void report_write_failure() const;
    // True, after telling the user which part and parameter, when the store cannot be read (or,
    // `for_writing`, written) without raising.
    bool refused_as_damaged(notes_store_object& store, bool for_writing);

    current_notes_reader current_notes;
    host_database_info saved_window_record{};
    host_database_info notes_database_record{};
    bool record_valid = false;
    bool store_damaged = false;
};
