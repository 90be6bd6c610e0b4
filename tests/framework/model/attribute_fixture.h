#pragma once
// Shared by the attribute and story tests: the stand-in host bound, a fresh open project, and a check
// that no test leaves a host handle behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GS/memory.h"
#include "framework/app/addon_application.h"
#include "framework/core/host_binding.h"
#include "host/api.h"
#include "host/project.h"

class attribute_test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Archi_frame::bind_host(vqhost_function_table());
        vqhost::model().reset();
        vqhost::model().project.open = true;
        handles_before = vqhost::live_handle_count();
    }
    void TearDown() override
    {
        // The project's specification walks the model of this test only.
        Archi_frame::the_application().drop_project();
        EXPECT_EQ(vqhost::live_handle_count(), handles_before) << "a host handle was left behind";
        vqhost::model().reset();
    }

    vqhost::attribute_store& attributes() { return vqhost::model().attributes; }
    // The host calls made since the last forget_calls().
    const std::vector<std::string>& calls() { return attributes().calls; }
    void forget_calls() { attributes().calls.clear(); }

    // A host record as the host holds it.
    host_attribute_record host_record(std::int32_t type_id, std::int16_t index)
    {
        return attributes().find(type_id, index)->record;
    }

  private:
    std::int64_t handles_before = 0;
};
