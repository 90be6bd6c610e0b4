#pragma once
// Fixture of the element-model tests: the framework bound to the stand-in host with an open,
// empty project, elements placed straight into the host's element database, and a check that no
// test leaks a host handle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GS/memory.h"
#include "framework/core/host_binding.h"
#include "framework/model/archi_drawing.h"
#include "framework/model/archi_element.h"
#include "host/api_elements.h"
#include "host/elements.h"
#include "host/project.h"

// The smallest concrete wrapper: what a real element class does in store, create and reload,
// with nothing type-specific.
class plain_element : public Archi_frame::Archi_element
{
  public:
    using Archi_element::Archi_element;
    bool store(const host_element* templ, host_element_memo* memo) override
    {
        host_element record{};
        return write_to_host(record, templ, memo);
    }
    bool create(Archi_frame::Archi_drawing* drawing) override
    {
        host_element record{};
        return create_in_host(record, nullptr, drawing);
    }
    bool reload() override
    {
        host_element record{};
        if (!Archi_element::reload(record))
            return false;
        set_head(record.head);
        return true;
    }
};

class element_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::model().project.open = true;
        vqhost::model().project.untitled = false;
        handles_before = vqhost::live_handle_count();
        pointers_before = vqhost::live_pointer_count();
    }
    void TearDown() override
    {
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "a host handle leaked";
        EXPECT_EQ(vqhost::live_pointer_count(), pointers_before) << "a host pointer block leaked";
        vqhost::model().reset();
    }
    static vqhost::element_store& db() { return vqhost::elements(); }

    // Places an element of the type straight into the host; answers its record (index and GUID set).
    static host_element place(std::int32_t type_id, std::int16_t layer = 1)
    {
        host_element record{};
        record.head.type_id = type_id;
        record.head.layer = layer;
        db().place(record);
        return record;
    }
    // A host memo handle holding the bytes.
    static GSHandle handle_of(const std::string& bytes)
    {
        GSHandle h = BMAllocateHandle(static_cast<std::int64_t>(bytes.size()), ALLOCATE_CLEAR, 0);
        if (!bytes.empty())
            std::memcpy(*h, bytes.data(), bytes.size());
        return h;
    }
    static std::string bytes_of(GSConstHandle h)
    {
        return h == nullptr ? std::string("<null>")
                            : std::string(*h, static_cast<std::size_t>(BMGetHandleSize(h)));
    }
    static std::size_t calls_of(const std::string& operation)
    {
        std::size_t n = 0;
        for (const auto& c : db().calls)
            n += c == operation ? 1 : 0;
        return n;
    }

    std::int64_t handles_before = 0;
    std::int64_t pointers_before = 0;
};
